// SPDX-License-Identifier: MIT
#include "app/madebookwidths.h"

#include <algorithm>
#include <cstdio>
#include "platform/dos/dos.h"
#include "tools/bookmake/bookwriter.h"
#include "tools/common/toolfiles.h"
#include "tools/document/treefile.h"

// Picks a text width and margin for a window, turns the pair into a directory name and back, and
// writes a plan's chapters into that directory. The name is the key to a finished layout, so equal
// widths must give equal names.
std::string WidthDirName(TBookWidth w) {
    return "w" + std::to_string(w.Width) + (w.Margin > 0 ? "+" + std::to_string(w.Margin) : "");
}

bool WidthOfDirName(const std::string& name, TBookWidth& w) {
    int width = 0, margin = 0, used = 0;
    // used ends as the count of characters matched: "w100+20" gives 7, while "w100x" stops at 4 of
    // 5 and is refused.
    if (std::sscanf(name.c_str(), "w%3d%n+%3d%n", &width, &used, &margin, &used) < 1 ||
        static_cast<std::size_t>(used) != name.size())
        return false;
    w = {width, margin};
    // Spelling the name again refuses forms sscanf accepts, such as "w078" or "w78+0".
    return width >= MinLayoutWidth && width <= MaxLayoutWidth && margin >= 0 && WidthDirName(w) == name;
}

TBookWidth WidthForWindow(int text, int asked) {
    const int most = asked < 0 ? DefaultMadeWidth : asked == 0 ? MaxLayoutWidth : asked;
    TBookWidth w;
    w.Width = std::clamp(std::min(most, text), MinLayoutWidth, MaxLayoutWidth);
    // 121 columns at the default 100 leave 21, so the margin is 10 and the odd column falls on the
    // right.
    w.Margin = text > w.Width ? std::min((text - w.Width) / 2, MaxLineLength - w.Width) : 0;
    return w;
}

bool LoadBookTree(const std::string& bookDir, TBookPlan& plan) {
    std::string bytes, error;
    return ReadWholeFile(bookDir + "/" + TreeFileName, bytes, error) && LoadTree(bytes, plan);
}

bool EnsureWidth(const std::string& bookDir, const TBookPlan& plan, TBookWidth width, const std::string& chapterName,
                 bool compress, std::string& error) {
    const std::string dir = bookDir + "/" + WidthDirName(width);
    // Chapter 0's file stands for the whole width.
    if (dos::FindAny(dir + "/" + ChapterName(chapterName, 0))) return true;
    TBookLayout layout;
    layout.Name = chapterName;
    layout.Compress = compress;
    TBookWriter writer(dir, layout);
    if (!writer.Begin(error)) return false;
    for (std::size_t k = 0; k < plan.Chapters.size(); ++k)
        if (!writer.WriteChapter(k, ChapterFileLines(plan, k, width.Width, width.Margin), error)) return false;
    // Another reader may have put the same width in place meanwhile: its
    // chapters are the same.
    if (!writer.Finish(error)) return dos::FindAny(dir + "/" + ChapterName(chapterName, 0));
    return true;
}

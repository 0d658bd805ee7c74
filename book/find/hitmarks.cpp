#include "book/find/hitmarks.h"

#include <algorithm>
#include "book/chapterviewer.h"
#include "book/search/textsearch.h"

void MarkHitsInView(TChapterViewer& viewer, std::string_view text, bool matchCase) {
    viewer.Marks.clear();
    const TTextMatcher matcher(text, matchCase);
    const int end = std::min(viewer.Delta.Y + viewer.Size.Y, viewer.Lines->Count);
    for (int line = std::max(0, viewer.Delta.Y); line < end; ++line) {
        const std::string_view s = viewer.Lines->LineAt(line);
        for (std::size_t at = matcher.Find(s); at != std::string_view::npos; at = matcher.Find(s, at + 1))
            if (line != viewer.HitLine || at != viewer.HitCol) viewer.Marks.push_back({line, at, text.size()});
    }
    viewer.DrawView();
}

// SPDX-License-Identifier: MIT
// The widths a made book is laid out at, each a directory of chapter files
// inside the book's cache entry: "w78" (what printing and a first start
// read), "w100+20" (100 columns with a margin of 20 blanks, which centres
// the column in a window of 140). A width's directory is laid out from the
// document's tree (document.tree, tools/document/treefile.h) in a new
// directory beside it and renamed into place only when whole; once there
// it is never rewritten, so a reader that has it open keeps its chapters.
#pragma once
#include <string>
#include "tools/document/bookplan.h"

struct TBookWidth {
    int Width = 78, Margin = 0;
    bool operator==(const TBookWidth&) const = default;
};

inline constexpr char TreeFileName[] = "document.tree";
inline constexpr int DefaultMadeWidth = 100;   // the most a window gets unless --width says otherwise

// The directory's name for a width, and the width a name stands for
// (false for a name that is none of ours).
std::string WidthDirName(TBookWidth width);
bool WidthOfDirName(const std::string& name, TBookWidth& width);

// The width for a chapter window's text of textColumns: asked (-1 for the
// default, 0 for the whole window, else the columns) kept to 40 .. 250 and
// to the window, centred where the window is wider.
TBookWidth WidthForWindow(int textColumns, int asked);

// Lays the book out at width into bookDir's directory for it, unless it is
// there already; chapterName is the chapter files' name part, compress
// their form. False with error set when it cannot be made.
bool EnsureWidth(const std::string& bookDir, const TBookPlan& plan, TBookWidth width, const std::string& chapterName,
                 bool compress, std::string& error);

// The document's tree kept in bookDir; false when it has none or it is damaged.
bool LoadBookTree(const std::string& bookDir, TBookPlan& plan);

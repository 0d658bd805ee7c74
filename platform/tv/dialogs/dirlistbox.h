// SPDX-License-Identifier: MIT
// TDirListBox: the directory tree of the change-directory dialog. It shows
// the path of one directory from "/" down, one level a row, each indented
// two columns further, and under it that directory's subdirectories
// (sorted as ListSubdirectories sorts them, case kept):
//
//     /
//     └─┬home
//       └─┬reader
//         ├──books
//         └──music
//
// The row of the directory itself is focused when the tree is read. A
// directory that cannot be listed shows its path alone. The focus moving
// to another row is broadcast to the owner as cmDirFocused.
#pragma once
#include <string>
#include <vector>
#include "platform/tv/controls/listviewer.h"

enum : uint16_t { cmDirFocused = 1007 };

class TDirListBox : public TListViewer {
public:
    TDirListBox(const TRect& bounds, TScrollBar* vScrollBar);

    // Reads the tree of dir (an absolute path).
    void NewDirectory(const std::string& dir);
    // The directory a row stands for.
    const std::string& PathOf(int item) const;
    int CurrentRow() const { return Current; }

    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;
    bool IsSelected(int item) override { return item == Current; }

private:
    struct TEntry {
        std::string Text, Path;
    };
    std::vector<TEntry> Entries;
    int Current = 0;   // the row of the directory the tree was read for
};

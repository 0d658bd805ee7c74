// SPDX-License-Identifier: MIT
#include "platform/tv/dialogs/dirlistbox.h"

#include <algorithm>
#include "platform/dos/dir.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "platform/tv/group.h"

namespace {

const char lastDown[] = "\xC0\xC4\xC2";   // └─┬ a level on the way down
const char lastLeaf[] = "\xC0\xC4\xC4";   // └── the last subdirectory
const char midLeaf[] = "\xC3\xC4\xC4";   // ├── the others

}   // namespace

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* vScrollBar) : TListViewer(bounds, 1, nullptr, vScrollBar) {}

void TDirListBox::NewDirectory(const std::string& dir) {
    Entries.clear();
    Entries.push_back({"/", "/"});
    std::string path;
    std::string indent;
    std::size_t start = 0;
    while (start < dir.size()) {
        std::size_t end = dir.find('/', start);
        if (end == std::string::npos) end = dir.size();
        if (end > start) {
            const std::string name = dir.substr(start, end - start);
            path += "/" + name;
            Entries.push_back({indent + lastDown + name, path});
            indent += "  ";
        }
        start = end + 1;
    }
    Current = static_cast<int>(Entries.size()) - 1;
    std::vector<std::string> subdirs;
    if (dos::ListSubdirectories(path.empty() ? "/" : path, subdirs) != dos::deOk) subdirs.clear();
    // A directory without subdirectories ends its branch.
    if (subdirs.empty() && Current > 0) Entries.back().Text.replace(indent.size() - 2, 3, lastLeaf);
    for (std::size_t i = 0; i < subdirs.size(); ++i)
        Entries.push_back(
            {indent + (i + 1 == subdirs.size() ? lastLeaf : midLeaf) + subdirs[i], path + "/" + subdirs[i]});
    TopItem = 0;
    Focused = 0;
    SetRange(static_cast<int>(Entries.size()));
    FocusItemNum(Current);
    DrawView();
}

// The reference points into Entries and lasts only until NewDirectory clears them.
const std::string& TDirListBox::PathOf(int item) const {
    static const std::string none;
    return item >= 0 && item < static_cast<int>(Entries.size()) ? Entries[item].Path : none;
}

void TDirListBox::FocusItem(int item) {
    // The base call comes first so that the owner finds the new row in Focused.
    TListViewer::FocusItem(item);
    if (Owner) Message(Owner, evBroadcast, cmDirFocused, this);
}

std::string TDirListBox::GetText(int item, int maxLen) {
    if (item < 0 || item >= static_cast<int>(Entries.size())) return {};
    const TEntry& e = Entries[item];
    // A name beyond ASCII is the system's UTF-8: the tree's code page 437
    // lines before it go along in UTF-8 too.
    const std::string_view name = std::string_view(e.Path).substr(e.Path.rfind('/') + 1);
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return e.Text.substr(0, maxLen);
    std::string text;
    for (char c : std::string_view(e.Text).substr(0, e.Text.size() - name.size()))
        AppendUtf8(text, Cp437ToUnicode(static_cast<uint8_t>(c)));
    return Utf8Str(text + std::string(name));
}

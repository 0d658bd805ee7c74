// SPDX-License-Identifier: MIT
#include "platform/tv/colors/colorgrouplist.h"
#include "platform/tv/group.h"

// Shows a linked list of groups, walking it from the head for each lookup, and tells the owner
// which group is focused.
TColorGroupList::TColorGroupList(const TRect& bounds, TScrollBar* scrollBar, TColorGroup* groups)
    : TListViewer(bounds, 1, nullptr, scrollBar), Groups(groups) {
    int n = 0;
    for (TColorGroup* g = groups; g; g = g->Next) ++n;
    SetRange(n);
}

TColorGroup* TColorGroupList::Group(int item) const {
    TColorGroup* g = Groups;
    for (int i = 0; g && i < item; ++i) g = g->Next;
    // A negative item never enters the loop and would yield the head; past the end g is already
    // null.
    return item >= 0 ? g : nullptr;
}

std::string TColorGroupList::GetText(int item, int maxLen) {
    const TColorGroup* g = Group(item);
    return g ? g->Name.substr(0, maxLen > 0 ? maxLen : 0) : std::string();
}

void TColorGroupList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    if (TColorGroup* g = Group(item)) Message(Owner, evBroadcast, cmNewColorGroup, g);
}

// SPDX-License-Identifier: MIT
#include "platform/tv/colors/coloritemlist.h"
#include "platform/tv/colors/colorgroup.h"
#include "platform/tv/group.h"

// Shows the items of one group at a time: a new group arrives by broadcast and replaces the list,
// and focusing an item sends that item on to the owner.
TColorItemList::TColorItemList(const TRect& bounds, TScrollBar* scrollBar, TColorItem* items)
    : TListViewer(bounds, 1, nullptr, scrollBar), Items(nullptr) {
    SetItems(items);
}

void TColorItemList::SetItems(TColorItem* items) {
    Items = items;
    int n = 0;
    for (TColorItem* i = items; i; i = i->Next) ++n;
    // Set directly, since FocusItem would already broadcast an item; SetRange then starts from the
    // top of the new list.
    Focused = 0;
    TopItem = 0;
    SetRange(n);
}

TColorItem* TColorItemList::Item(int item) const {
    TColorItem* p = Items;
    for (int i = 0; p && i < item; ++i) p = p->Next;
    return item >= 0 ? p : nullptr;
}

std::string TColorItemList::GetText(int item, int maxLen) {
    const TColorItem* p = Item(item);
    return p ? p->Name.substr(0, maxLen > 0 ? maxLen : 0) : std::string();
}

void TColorItemList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    if (TColorItem* p = Item(item)) Message(Owner, evBroadcast, cmNewColorItem, p);
}

void TColorItemList::HandleEvent(TEvent& event) {
    TListViewer::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmNewColorGroup && event.InfoPtr) {
        SetItems(static_cast<TColorGroup*>(event.InfoPtr)->Items);
        // Sends cmNewColorItem while cmNewColorGroup is still being handled. A group without items
        // has no item 0, so nothing is sent.
        FocusItem(0);
    }
}

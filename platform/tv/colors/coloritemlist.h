// SPDX-License-Identifier: MIT
// TColorItemList: the colour dialog's list of the items of one group, by
// name. A cmNewColorGroup broadcast (InfoPtr to the group) puts that
// group's items in and focuses the first; focusing an item broadcasts
// cmNewColorItem to the owner with the item as InfoPtr. The items belong
// to their group.
#pragma once
#include "platform/tv/colors/coloritem.h"
#include "platform/tv/controls/listviewer.h"

class TColorItemList : public TListViewer {
public:
    TColorItemList(const TRect& bounds, TScrollBar* scrollBar, TColorItem* items);

    TColorItem* Items;

    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
    TColorItem* Item(int item) const;   // null outside the list

private:
    void SetItems(TColorItem* items);
};

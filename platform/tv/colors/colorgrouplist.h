// SPDX-License-Identifier: MIT
// TColorGroupList: the colour dialog's list of groups, by name. Focusing a
// group broadcasts cmNewColorGroup to the owner with the group as InfoPtr,
// so the item list can show its items. It shows the groups; their owner
// (the colour dialog) keeps and frees them.
#pragma once
#include "platform/tv/colors/colorgroup.h"
#include "platform/tv/controls/listviewer.h"

class TColorGroupList : public TListViewer {
public:
    TColorGroupList(const TRect& bounds, TScrollBar* scrollBar, TColorGroup* groups);

    TColorGroup* Groups;

    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;
    TColorGroup* Group(int item) const;   // null outside the list
};

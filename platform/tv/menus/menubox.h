// SPDX-License-Identifier: MIT
// TMenuBox: a framed, shadowed box of menu items that a bar or another box
// opens below or beside the entry that leads to it. Each row shows the
// item's text at the left and its key label (or a submenu mark) at the
// right; lines are drawn as separators across the box.
#pragma once
#include "platform/tv/menus/menuview.h"

class TMenuBox : public TMenuView {
public:
    // The box takes the size its items need, with its top left corner at
    // limits.A, moved up or left as far as needed to stay within limits.B.
    TMenuBox(const TRect& limits, TMenu* menu, TMenuView* parentMenu);

    // When the owner's size changes the box is laid out again: its own size,
    // its corner where it was opened, moved up or left into the owner. A box
    // larger than the owner closes, and the menus it was opened from with it.
    void CalcBounds(TRect& bounds, TPoint delta) override;
    void Draw() override;
    TRect GetItemRect(const TMenuItem* item) const override;
    bool Horizontal() const override { return false; }

private:
    TPoint Corner;   // where the box was opened for, in the owner
};

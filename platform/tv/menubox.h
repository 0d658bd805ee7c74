// TMenuBox: a framed, shadowed box of menu items that a bar or another box
// opens below or beside the entry that leads to it. Each row shows the
// item's text at the left and its key label (or a submenu mark) at the
// right; lines are drawn as separators across the box.
#pragma once
#include "platform/tv/menuview.h"

class TMenuBox : public TMenuView {
public:
    // The box takes the size its items need, with its top left corner at
    // limits.A, moved up or left as far as needed to stay within limits.B.
    TMenuBox(const TRect& limits, TMenu* menu, TMenuView* parentMenu);

    void Draw() override;
    TRect GetItemRect(const TMenuItem* item) const override;
    bool Horizontal() const override { return false; }
};

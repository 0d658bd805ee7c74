// SPDX-License-Identifier: MIT
#include "platform/tv/menus/menubox.h"
#include <algorithm>
#include "platform/tv/group.h"

namespace {

// Lays out and draws a vertical menu box. BoxBounds measures the items and fits the box into the
// limits, and both the constructor and CalcBounds use it, so a box opened and a box laid out again
// follow the same rule. Draw and GetItemRect both give item number n row n, with row 0 for the
// frame, and must stay in step or clicks land on the wrong item.
const char submenuMark[] = "\x10";

std::string_view LabelOf(const TMenuItem* p) {
    return p->SubMenu ? std::string_view(submenuMark) : std::string_view(p->KeyLabel);
}

TRect BoxBounds(const TRect& limits, const TMenu* menu) {
    int content = 0, rows = 0;
    for (const TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next, ++rows) {
        if (p->IsLine()) continue;
        // Two blanks part the name from a label: "Open" with "F3" needs 4 + 2 + 2 = 8 columns, so
        // a box 12 wide.
        int l = static_cast<int>(LabelOf(p).size());
        content = std::max(content, CStrLen(p->Name) + (l ? 2 + l : 0));
    }
    // A frame and a blank on each side.
    int w = content + 4, h = rows + 2;
    // With 80 columns, a box 20 wide opened at 70 moves to 60. One wider than the limit starts at
    // 0 and runs past it.
    int x = limits.A.X + w <= limits.B.X ? limits.A.X : std::max(0, limits.B.X - w);
    int y = limits.A.Y + h <= limits.B.Y ? limits.A.Y : std::max(0, limits.B.Y - h);
    return TRect(x, y, x + w, y + h);
}

}   // namespace

TMenuBox::TMenuBox(const TRect& limits, TMenu* menu, TMenuView* parentMenu)
    : TMenuView(BoxBounds(limits, menu), menu, parentMenu), Corner(limits.A) {
    State |= sfShadow;
    Options |= ofPreProcess;
}

void TMenuBox::CalcBounds(TRect& bounds, TPoint) {
    const TPoint room = Owner ? Owner->Size : Size;
    bounds = BoxBounds(TRect(Corner, room), Menu);
    // TMenuView::Execute reads this before its next event and closes the menu.
    OutOfRoom = bounds.B.X > room.X || bounds.B.Y > room.Y;
}

TRect TMenuBox::GetItemRect(const TMenuItem* item) const {
    int y = 1;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p && p != item; p = p->Next) ++y;
    return TRect(1, y, Size.X - 1, y + 1);
}

void TMenuBox::Draw() {
    uint8_t frame = GetColor(0x0301) & 0xFF;
    TDrawBuffer b;
    auto border = [&](int y, char left, char fill, char right) {
        b.MoveChar(0, fill, frame, Size.X);
        b.PutChar(0, left);
        b.PutChar(Size.X - 1, right);
        WriteLine(0, y, Size.X, 1, b);
    };
    border(0, '\xDA', '\xC4', '\xBF');
    int y = 1;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next, ++y) {
        if (p->IsLine()) {
            border(y, '\xC3', '\xC4', '\xB4');
            continue;
        }
        uint16_t colors = ItemColors(p, p == Current);
        b.MoveChar(0, '\xB3', frame, 1);
        b.MoveChar(1, ' ', colors & 0xFF, Size.X - 2);
        b.MoveCStr(2, p->Name, colors);
        std::string_view label = LabelOf(p);
        b.MoveStr(Size.X - 2 - static_cast<int>(label.size()), label, colors & 0xFF);
        b.MoveChar(Size.X - 1, '\xB3', frame, 1);
        WriteLine(0, y, Size.X, 1, b);
    }
    border(y, '\xC0', '\xC4', '\xD9');
}

// SPDX-License-Identifier: MIT
#include "app/memoryindicator.h"
#include "app/indicatorfield.h"
#include <string>
#include "platform/tv/group.h"
#include "platform/tv/menus/statusline.h"
#include "platform/tv/program.h"
#include "platform/tv/system/memory.h"

// Shows the free memory in a field of the status line's row. Draw stores the figure it paints and
// Update, called on idle, compares with it.
TMemoryIndicator::TMemoryIndicator(const TRect& bounds) : TView(bounds) {}

TRect TMemoryIndicator::Place(const TRect& extent) {
    TRect r = extent;
    r.B.X -= 1;
    r.A.X = r.B.X - 9;
    r.A.Y = r.B.Y - 1;
    return IndicatorField(r, StatusLine ? StatusLine->ItemsEnd(extent.B.X - extent.A.X) : 0);
}

// The delta is ignored: the place is worked out afresh from the owner's extent.
void TMemoryIndicator::CalcBounds(TRect& bounds, TPoint) { bounds = Place(Owner->GetExtent()); }

void TMemoryIndicator::Draw() {
    ShownFree = static_cast<int32_t>(MemAvail());
    std::string text = std::to_string(ShownFree);
    // The test comes first because the unsigned subtraction would wrap for a longer figure;
    // "65536" in 9 columns gets 4 blanks.
    if (static_cast<int>(text.size()) < Size.X) text.insert(0, Size.X - text.size(), ' ');
    uint8_t color = static_cast<uint8_t>(GetColor(2));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(0, text, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TMemoryIndicator::Update() {
    if (static_cast<int32_t>(MemAvail()) != ShownFree) DrawView();
}

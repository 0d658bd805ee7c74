// SPDX-License-Identifier: MIT
#include "app/clockindicator.h"
#include "app/indicatorfield.h"
#include "platform/pc/clock.h"
#include "platform/tv/group.h"
#include "platform/tv/menus/menubar.h"
#include "platform/tv/program.h"

std::string TwoDigits(unsigned n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

TClockIndicator::TClockIndicator(const TRect& bounds) : TView(bounds) {}

TRect TClockIndicator::Place(const TRect& extent) {
    TRect r = extent;
    r.A.X = r.B.X - 9;
    r.B.Y = r.A.Y + 1;
    return IndicatorField(r, MenuBar ? MenuBar->ItemsEnd() : 0);
}

// Placed from the owner's new extent, so a screen shrunk to nothing and
// grown again still gives the full field.
void TClockIndicator::CalcBounds(TRect& bounds, TPoint) { bounds = Place(Owner->GetExtent()); }

void TClockIndicator::Draw() {
    uint8_t color = static_cast<uint8_t>(GetColor(2));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(0, TimeText.View(), color);
    WriteLine(0, 0, Size.X, 1, b);
}

std::string TClockIndicator::FormatTime(unsigned h, unsigned m, unsigned s) {
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

void TClockIndicator::Update() {
    pc::TTimeOfDay now = pc::TimeOfDay();
    // Unsigned 16-bit difference: the step from 59 to 0 and the first
    // update (ShownTime is 0xFFFF) both count as a change.
    uint16_t elapsed = static_cast<uint16_t>(now.Second - ShownTime.Second);
    if (elapsed >= RefreshInterval) {
        ShownTime.Hour = now.Hour;
        ShownTime.Minute = now.Minute;
        ShownTime.Second = now.Second;
        TimeText = FormatTime(now.Hour, now.Minute, now.Second);
        DrawView();
    }
}

int TClockIndicator::NextChangeMs() const {
    // The time of day is known to the hundredth: 2 ms past the boundary
    // of the hundredth shown is past the second's.
    return 1000 - pc::TimeOfDay().Hundredths * 10 + 2;
}

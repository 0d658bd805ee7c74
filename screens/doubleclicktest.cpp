// SPDX-License-Identifier: MIT
#include "screens/doubleclicktest.h"

// Shows a line of static text whose colour a double click switches: HandleEvent flips Toggled and
// redraws, and Draw picks palette entry 1 or 2 by it.
TDoubleClickTest::TDoubleClickTest(const TRect& bounds, std::string_view text) : TStaticText(bounds, text) {}

// A dialog's normal and selected label colours.
TPalette& TDoubleClickTest::GetPalette() const {
    static TPalette palette("\x07\x08", 2);
    return palette;
}

void TDoubleClickTest::Draw() {
    const uint8_t color = static_cast<uint8_t>(GetColor(Toggled ? 2 : 1));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(0, Text, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TDoubleClickTest::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.What != evMouseDown) return;
    if (event.Double()) {
        Toggled = !Toggled;
        DrawView();
    }
    // Single presses are cleared too, so no other view acts on them.
    ClearEvent(event);
}

// SPDX-License-Identifier: MIT
#include "platform/tv/background.h"

// Fills the view with one pattern character, building a single row that WriteLine repeats down the
// height; the lower right corner grows with the owner.
TBackground::TBackground(const TRect& bounds, char pattern) : TView(bounds), Pattern(pattern) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, Pattern, static_cast<uint8_t>(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

TPalette& TBackground::GetPalette() const {
    static TPalette palette(cpBackground, sizeof(cpBackground) - 1);
    return palette;
}

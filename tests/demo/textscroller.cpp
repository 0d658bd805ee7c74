// SPDX-License-Identifier: MIT
#include "tests/demo/textscroller.h"

#include <algorithm>

// Pads each visible row with blanks, then lays the text from column Delta.X over it, so rows past
// the last line come out empty. The horizontal limit stops at 255.
TTextScroller::TTextScroller(const TRect& bounds, TScrollBar* hbar, TScrollBar* vbar, std::vector<std::string> lines)
    : TScroller(bounds, hbar, vbar), Lines(std::move(lines)) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    size_t widest = 0;
    for (const std::string& l : Lines) widest = std::max(widest, l.size());
    SetLimit(static_cast<int>(std::min<size_t>(widest, 255)), static_cast<int>(Lines.size()));
}

void TTextScroller::Draw() {
    uint8_t color = GetColor(1);
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', color, Size.X);
        size_t line = static_cast<size_t>(Delta.Y + y);
        // substr throws when its start lies past the end, so a line scrolled wholly off is
        // skipped.
        if (line < Lines.size() && static_cast<size_t>(Delta.X) < Lines[line].size())
            b.MoveStr(0, std::string_view(Lines[line]).substr(Delta.X), color);
        WriteLine(0, y, Size.X, 1, b);
    }
}

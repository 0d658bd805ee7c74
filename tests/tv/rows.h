// SPDX-License-Identifier: MIT
// A view's region of the screen as text: its rows, each ended by "\n",
// with every cell shown as its code page 437 glyph or its own text (the
// second cell of a double-width character as nothing), so a layout test
// can compare a whole dialog with a picture of it.
#pragma once
#include <string>
#include "platform/pc/video.h"
#include "platform/text/cp437.h"
#include "platform/tv/view.h"

// Rows y..y+h-1, columns x..x+w-1 of the screen.
inline std::string ScreenRows(int x, int y, int w, int h) {
    std::string out;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            const TScreenCell& c = pc::CellAt(col, row);
            if (c.IsText()) out += c.TextBytes();
            else if (c.Wide != cwTrail) AppendUtf8(out, Cp437ToUnicode(c.Char));
        }
        out += '\n';
    }
    return out;
}

inline std::string Rows(const TView& v) {
    const TPoint at = v.MakeGlobal({0, 0});
    return ScreenRows(at.X, at.Y, v.Size.X, v.Size.Y);
}

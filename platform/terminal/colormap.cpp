// SPDX-License-Identifier: MIT
#include "platform/terminal/colormap.h"

// Bits 1 and 3 stay put while bits 0 and 2 trade places, so 1 becomes 4 and 0Eh becomes 0Bh.
int AnsiColor(int pcColor) { return (pcColor & 0x0A) | (pcColor & 1) << 2 | (pcColor & 4) >> 2; }

TTermStyle MapAttribute(uint8_t attr, int colors) {
    TTermStyle s;
    const int fg = attr & 0x0F;
    const int bg = attr >> 4 & 0x07;
    const bool blink = (attr & 0x80) != 0;
    if (colors >= 16) {
        s.Fg = static_cast<int16_t>(AnsiColor(fg));
        s.Bg = static_cast<int16_t>(AnsiColor(bg) + (blink ? 8 : 0));
    } else if (colors >= 8) {
        s.Fg = static_cast<int16_t>(AnsiColor(fg & 7));
        s.Bg = static_cast<int16_t>(AnsiColor(bg));
        if (fg & 8) s.Style |= tsBold;
    } else {
        // Both tests mask off the bright bit, so 78h reverses just as 70h does. Reverse is tried
        // first: 71h is reversed, not underlined.
        if (((fg & 7) == 0 && bg != 0) || bg == 7) s.Style |= tsReverse;
        else if ((fg & 7) == 1 && bg == 0) s.Style |= tsUnderline;
        if (fg & 8) s.Style |= tsBold;
    }
    return s;
}

// SPDX-License-Identifier: MIT
// PC text attributes on a terminal. The attribute's foreground is bits 0-3,
// its background bits 4-6 and bit 7 blink. The PC colour order (black,
// blue, green, cyan, red, magenta, brown, light grey) is the ANSI order
// with the red and blue bits swapped.
//  - 16 or more colours: bright foregrounds are colours 8-15; the blink bit
//    gives the bright background, as a PC with blinking turned off shows it.
//  - 8 colours: bright is bold, blink is ignored.
//  - no colours: the monochrome adapter's reading of the attribute: a black
//    foreground on a light background is reverse video, foreground 1 on
//    black is underlined, bright is bold. Any foreground on light grey is
//    reverse too, so the black-and-white palette's bright items in a grey
//    bar (7Fh) stay in the bar. Black on black stays readable (normal
//    video): a terminal cannot be trusted to hide text.
#pragma once
#include <cstdint>

enum : uint8_t {
    tsBold = 0x01,
    tsUnderline = 0x02,
    tsReverse = 0x04,
};

struct TTermStyle {
    int16_t Fg = -1;   // ANSI colour number, -1 without colours
    int16_t Bg = -1;
    uint8_t Style = 0;   // ts* flags
    friend bool operator==(const TTermStyle&, const TTermStyle&) = default;
};

// The ANSI number of a PC colour 0-15.
int AnsiColor(int pcColor);
TTermStyle MapAttribute(uint8_t attr, int colors);

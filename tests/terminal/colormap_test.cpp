// SPDX-License-Identifier: MIT
#include "platform/terminal/colormap.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorMap, PcOrderSwapsRedAndBlue) {
    // PC: black blue green cyan red magenta brown grey; ANSI: black red green yellow blue magenta cyan white.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColor(pc), ansi[pc]) << pc;
}

TEST(ColorMap, Attributes) {
    struct {
        uint8_t Attr;
        int Colors;
        TTermStyle Expected;
    } cases[] = {
        {0x1F, 16, {15, 4, 0}},   // white on blue
        {0x4E, 16, {11, 1, 0}},   // yellow on red
        {0x9E, 16, {11, 12, 0}},   // blink bit: bright blue background
        {0x1F, 256, {15, 4, 0}},
        {0x1F, 8, {7, 4, tsBold}},   // 8 colours: bright is bold
        {0x9E, 8, {3, 4, tsBold}},   // blink ignored
        {0x07, 8, {7, 0, 0}},
        {0x07, 0, {-1, -1, 0}},   // monochrome: normal
        {0x0F, 0, {-1, -1, tsBold}},
        {0x70, 0, {-1, -1, tsReverse}},
        {0x78, 0, {-1, -1, tsReverse | tsBold}},
        {0x01, 0, {-1, -1, tsUnderline}},
        {0x09, 0, {-1, -1, tsUnderline | tsBold}},
        {0x30, 0, {-1, -1, tsReverse}},   // black on any light background
        {0x7F, 0, {-1, -1, tsReverse | tsBold}},   // bright on light grey: in the bar
        {0x74, 0, {-1, -1, tsReverse}},
        {0x17, 0, {-1, -1, 0}},   // light on dark stays normal
        {0x00, 0, {-1, -1, 0}},   // black on black stays readable
    };
    for (const auto& c : cases) {
        const TTermStyle got = MapAttribute(c.Attr, c.Colors);
        EXPECT_EQ(got, c.Expected) << std::hex << int(c.Attr) << " with " << std::dec << c.Colors << ": got " << got.Fg
                                   << "," << got.Bg << "," << int(got.Style);
    }
}

}   // namespace

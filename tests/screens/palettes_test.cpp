// SPDX-License-Identifier: MIT
#include "screens/palettes.h"

#include <gtest/gtest.h>
#include "tests/harness/savedstate.h"

namespace {

// Entries count from 1. Bit 80h of a text attribute can mean blinking, so it must be clear in all
// 72, and reading entry 73, one past the end, must give 0 and not a stray byte.
TEST(ReaderPalettes, EachHoldsSeventyTwoEntriesWithoutBlink) {
    for (const TPalette& p : ReaderPalettes) {
        EXPECT_EQ(p.Length(), 72);
        for (int i = 1; i <= 72; ++i) EXPECT_EQ(p[i] & 0x80, 0) << "entry " << i;
        EXPECT_EQ(p[73], 0);
    }
}

// Entries where the three palettes differ, the help window's end and the
// find's other hits.
TEST(ReaderPalettes, EntriesFollowTheTable) {
    struct TCase {
        int Entry;
        uint8_t Color, BlackWhite, Mono;
    };
    const TCase cases[] = {
        {1, 0x71, 0x70, 0x70},  {2, 0x70, 0x70, 0x07},  {4, 0x74, 0x7F, 0x0F},  {5, 0x20, 0x07, 0x70},
        {13, 0x1E, 0x07, 0x07}, {15, 0x00, 0x00, 0x00}, {25, 0x7F, 0x7F, 0x70}, {32, 0x70, 0x70, 0x70},
        {42, 0x2B, 0x0F, 0x07}, {46, 0x70, 0x78, 0x70}, {50, 0x1F, 0x0F, 0x07}, {54, 0x72, 0x70, 0x70},
        {63, 0x00, 0x00, 0x00}, {64, 0x37, 0x07, 0x07}, {69, 0x30, 0x07, 0x07}, {71, 0x1E, 0x70, 0x70},
        {72, 0x2F, 0x0F, 0x0F},
    };
    // Each value is a screen attribute with the background in the high digit and the foreground in
    // the low one: entry 13 in colour, 1Eh, is foreground E on background 1.
    for (const TCase& c : cases) {
        EXPECT_EQ(ReaderPalettes[0][c.Entry], c.Color) << "colour entry " << c.Entry;
        EXPECT_EQ(ReaderPalettes[1][c.Entry], c.BlackWhite) << "black-and-white entry " << c.Entry;
        EXPECT_EQ(ReaderPalettes[2][c.Entry], c.Mono) << "monochrome entry " << c.Entry;
    }
}

// Addresses are compared, not contents, so a lookup that returned a copy would fail. Numbers
// outside 0 to 2, here 3 and -1, fall back to the colour palette.
TEST(ReaderPalettes, LookupSelectsByAppPaletteAndReachesTheGlobal) {
    EXPECT_EQ(&ReaderPalette(0), &ReaderPalettes[0]);
    EXPECT_EQ(&ReaderPalette(1), &ReaderPalettes[1]);
    EXPECT_EQ(&ReaderPalette(2), &ReaderPalettes[2]);
    EXPECT_EQ(&ReaderPalette(3), &ReaderPalettes[0]);
    EXPECT_EQ(&ReaderPalette(-1), &ReaderPalettes[0]);
    // An edit through the lookup is the palette in use from then on.
    TSavedState saved;
    // The palettes are global and shared with the other tests, so they are handed to the keeper
    // before the edit below.
    saved.Keep(ReaderPalettes);
    ReaderPalette(2)[13] = 0x70;
    EXPECT_EQ(ReaderPalettes[2][13], 0x70);
}

}   // namespace

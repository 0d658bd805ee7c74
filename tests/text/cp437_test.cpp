// SPDX-License-Identifier: MIT
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

namespace {

// Checks the code page 437 tables both ways: text bytes must come back unchanged from Unicode,
// control bytes must show their glyphs, and a character without a text form gives -1. The ASCII
// fallback must give a printable character for each of the 256 bytes.
TEST(Cp437, TextBytesRoundTrip) {
    for (int c = 0x20; c < 0x100; ++c) {
        // 0x7F shows as a glyph, as the control bytes below 0x20 do, so it is no text byte and
        // stays out of the round trip.
        if (c == 0x7F) continue;
        const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
        EXPECT_EQ(UnicodeToCp437(u), c) << std::hex << c;
        if (c >= 0x80) {
            EXPECT_GE(u, 0xA0u) << std::hex << c;   // never a control or ASCII
        }
    }
}

TEST(Cp437, ControlBytesShowTheirGlyphs) {
    struct {
        uint8_t Byte;
        char32_t Glyph;
    } glyphs[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'}, {0x08, U'◘'},
        {0x0A, U'◙'}, {0x0D, U'♪'}, {0x10, U'►'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x1F, U'▼'},
        {0x7F, U'⌂'}, {0xB0, U'░'}, {0xC4, U'─'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xFF, U'\u00A0'},
    };
    // The cast to int makes a failure print the byte as a number; a uint8_t would stream as a
    // character.
    for (auto g : glyphs) EXPECT_EQ(Cp437ToUnicode(g.Byte), g.Glyph) << std::hex << int(g.Byte);
}

TEST(Cp437, TypedCharactersWithoutAForm) {
    EXPECT_EQ(UnicodeToCp437(U'€'), -1);
    EXPECT_EQ(UnicodeToCp437(U'☺'), -1);   // a glyph of a control byte reads as no text
    EXPECT_EQ(UnicodeToCp437(U'\t'), -1);
    // One past U+10FFFF, the last code point.
    EXPECT_EQ(UnicodeToCp437(0x110000), -1);
}

TEST(Cp437, AsciiFormsArePrintableAndCloseToTheGlyph) {
    for (int c = 0; c < 0x100; ++c) {
        const char a = Cp437ToAscii(static_cast<uint8_t>(c));
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << std::hex << c;
        if (c >= 0x20 && c < 0x7F) {
            EXPECT_EQ(a, c);
        }
    }
    struct {
        uint8_t Byte;
        char Ascii;
    } forms[] = {
        {0x00, ' '}, {0x1E, '^'}, {0x1F, 'v'}, {0x82, 'e'}, {0x9A, 'U'}, {0xA4, 'n'}, {0xB0, '.'},
        {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '='}, {0xC9, '+'}, {0xCE, '+'}, {0xDB, '#'},
        {0xE1, 'B'}, {0xEC, '8'}, {0xEF, 'n'}, {0xF8, 'o'}, {0xFE, '#'}, {0xFF, ' '},
    };
    for (auto f : forms) EXPECT_EQ(Cp437ToAscii(f.Byte), f.Ascii) << std::hex << int(f.Byte);
}

}   // namespace

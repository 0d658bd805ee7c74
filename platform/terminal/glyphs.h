// SPDX-License-Identifier: MIT
// The bytes that show each code page 437 byte on the terminal, for the
// character set of the locale in use.
//  - UTF-8: the glyph's Unicode character.
//  - Any other character set: the box-drawing characters, shades, arrows
//    and the few signs the VT100 line-drawing set holds go through the
//    terminal's own line-drawing set (terminfo acsc, entered with smacs and
//    left with rmacs) where the entry has one; double lines are drawn as
//    single ones, the set having no others. A glyph the locale's character
//    set can show (an accented letter in Latin-1) goes out in it; every
//    other glyph as its closest ASCII character, so no byte is sent that
//    the locale cannot show.
#pragma once
#include <string>

struct TGlyph {
    std::string Bytes;
    bool LineDrawing = false;   // sent in the line-drawing set
};

// Reads the entry setupterm made current and the locale's LC_CTYPE.
void MakeGlyphs(bool utf8, TGlyph (&glyphs)[256]);

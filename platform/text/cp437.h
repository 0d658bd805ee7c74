// SPDX-License-Identifier: MIT
// Code page 437, the character set of video memory, against Unicode.
// Every byte has a glyph on screen: 01h-1Fh and 7Fh are drawn as the PC
// showed them (smileys, card suits, arrows, the house), 00h as a blank.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character that shows a code page 437 byte on the terminal.
char32_t Cp437ToUnicode(uint8_t c);

// The code page 437 byte of a typed character, or -1 when it has none.
// Only text characters count (20h-7Eh, 80h-FFh): the control glyphs would
// read as control keys to the framework, so typing a smiley gives nothing.
int UnicodeToCp437(char32_t u);

// The printable ASCII character closest to a code page 437 byte's glyph,
// for a terminal whose character set has no form of it: 'e' for the e
// with an accent, '+' for a box's corner, '#' for a block.
char Cp437ToAscii(uint8_t c);

// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(std::string& out, char32_t u);

// A code page 437 text in UTF-8: the bytes from 80h by their glyphs, the
// ASCII ones (control characters too) as they are.
std::string Cp437TextToUtf8(std::string_view text);

// SPDX-License-Identifier: MIT
// The title pictures' characters. The art is written in the source as UTF-8
// so that it reads as it shows; Art() turns it into code page 437 while
// compiling, and a glyph missing from the table below (or a text longer
// than a piece can hold) stops the build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include "platform/dos/pstring.h"

// One piece's characters: a length-prefixed code page 437 string.
using TTitleText = TString<255>;

namespace titleart {

// Never defined: a call reached while compiling fails the build.
void GlyphNotInTable();
void TextTooLong();

struct TGlyph {
    char32_t Unicode;
    uint8_t Cp437;
};

inline constexpr TGlyph Glyphs[] = {
    {U'░', 0xB0}, {U'▒', 0xB1}, {U'│', 0xB3}, {U'┤', 0xB4}, {U'║', 0xBA}, {U'╗', 0xBB}, {U'╝', 0xBC}, {U'┐', 0xBF},
    {U'└', 0xC0}, {U'┴', 0xC1}, {U'┬', 0xC2}, {U'├', 0xC3}, {U'─', 0xC4}, {U'╚', 0xC8}, {U'╔', 0xC9}, {U'╩', 0xCA},
    {U'╦', 0xCB}, {U'╠', 0xCC}, {U'═', 0xCD}, {U'╬', 0xCE}, {U'╣', 0xB9}, {U'┘', 0xD9}, {U'┌', 0xDA}, {U'█', 0xDB},
    {U'▄', 0xDC}, {U'▌', 0xDD}, {U'▐', 0xDE}, {U'▀', 0xDF}, {U'≡', 0xF0},
};

consteval uint8_t Cp437Of(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<uint8_t>(u);
    for (const TGlyph& g : Glyphs)
        if (g.Unicode == u) return g.Cp437;
    GlyphNotInTable();
    return 0;
}

// Decodes one UTF-8 character at s[i] and moves i past it.
consteval char32_t NextChar(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t u = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0 && i < s.size(); --more) u = (u << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return u;
}

}   // namespace titleart

consteval TTitleText Art(std::string_view utf8) {
    char out[TTitleText::Capacity()] = {};
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        if (n == TTitleText::Capacity()) titleart::TextTooLong();
        out[n++] = static_cast<char>(titleart::Cp437Of(titleart::NextChar(utf8, i)));
    }
    return TTitleText(std::string_view(out, n));
}

// One art character as its code page 437 byte.
consteval char ArtChar(std::string_view utf8) {
    const TTitleText t = Art(utf8);
    if (t.Length() != 1) titleart::TextTooLong();
    return t.Chars[0];
}

consteval TTitleText Blanks(std::size_t count) {
    if (count > TTitleText::Capacity()) titleart::TextTooLong();
    char out[TTitleText::Capacity()] = {};
    for (std::size_t i = 0; i < count; ++i) out[i] = ' ';
    return TTitleText(std::string_view(out, count));
}

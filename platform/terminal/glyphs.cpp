// SPDX-License-Identifier: MIT
#include "platform/terminal/glyphs.h"

#include <climits>
#include <cstdint>
#include <cwchar>

#include "platform/terminal/terminfo.h"
#include "platform/text/cp437.h"

namespace {

// Code page 437 bytes and the VT100 line-drawing characters that draw
// them, the closest first where the terminal may lack one.
struct TLineForm {
    uint8_t Byte;
    // Keys into TLineSet::Sent in order of preference: B0h tries h, then a.
    const char* Forms;
};
constexpr TLineForm LineForms[] = {
    {0xB3, "x"},  {0xBA, "x"}, {0xC4, "q"}, {0xCD, "q"}, {0xDA, "l"}, {0xC9, "l"}, {0xD5, "l"}, {0xD6, "l"},
    {0xBF, "k"},  {0xBB, "k"}, {0xB8, "k"}, {0xB7, "k"}, {0xC0, "m"}, {0xC8, "m"}, {0xD4, "m"}, {0xD3, "m"},
    {0xD9, "j"},  {0xBC, "j"}, {0xBE, "j"}, {0xBD, "j"}, {0xC3, "t"}, {0xCC, "t"}, {0xC6, "t"}, {0xC7, "t"},
    {0xB4, "u"},  {0xB9, "u"}, {0xB5, "u"}, {0xB6, "u"}, {0xC1, "v"}, {0xCA, "v"}, {0xCF, "v"}, {0xD0, "v"},
    {0xC2, "w"},  {0xCB, "w"}, {0xD1, "w"}, {0xD2, "w"}, {0xC5, "n"}, {0xCE, "n"}, {0xD7, "n"}, {0xD8, "n"},
    {0xB0, "ha"}, {0xB1, "a"}, {0xB2, "a"}, {0xDB, "0"}, {0xFE, "0"}, {0xF8, "f"}, {0xF1, "g"}, {0xF3, "y"},
    {0xF2, "z"},  {0xE3, "{"}, {0x9C, "}"}, {0xF9, "~"}, {0xFA, "~"}, {0x07, "~"}, {0x04, "`"}, {0x18, "-"},
    {0x1E, "-"},  {0x19, "."}, {0x1F, "."}, {0x1A, "+"}, {0x10, "+"}, {0x1B, ","}, {0x11, ","},
};

// What each line-drawing character is sent as, 0 where the terminal lacks it.
struct TLineSet {
    // Indexed by the VT100 character, not by the code page 437 byte.
    char Sent[128] = {};
    TLineSet() {
        const std::string acsc = TerminfoString("acsc");
        // Without both strings the set cannot be entered and left again, so every entry stays 0
        // and MakeGlyphs falls through to the locale.
        if (TerminfoString("smacs").empty() || TerminfoString("rmacs").empty()) return;
        // acsc is a run of pairs, the VT100 character and then the byte to send for it; an odd
        // character at the end is ignored.
        for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
            const auto c = static_cast<unsigned char>(acsc[i]);
            if (c < 128) Sent[c] = acsc[i + 1];
        }
    }
};

}   // namespace

void MakeGlyphs(bool utf8, TGlyph (&glyphs)[256]) {
    const TLineSet lines;
    for (int c = 0; c < 256; ++c) {
        TGlyph& g = glyphs[c];
        g = TGlyph{};
        const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
        if (utf8) {
            AppendUtf8(g.Bytes, u);
            continue;
        }
        // The test is on the Unicode value, not on c, so a low byte such as 18h can still reach
        // its entry in LineForms.
        if (u < 0x80) {
            g.Bytes = static_cast<char>(u);
            continue;
        }
        for (const TLineForm& form : LineForms) {
            if (form.Byte != c) continue;
            // The first form the terminal has fills Bytes, which ends the loop.
            for (const char* f = form.Forms; *f && g.Bytes.empty(); ++f)
                if (char sent = lines.Sent[static_cast<unsigned char>(*f)]) g.Bytes = sent;
            g.LineDrawing = !g.Bytes.empty();
        }
        if (!g.Bytes.empty()) continue;
        char buf[MB_LEN_MAX];
        // A fresh state for each glyph, so that a failed conversion or a shift state cannot carry
        // over into the next one.
        std::mbstate_t state{};
        const std::size_t n = std::wcrtomb(buf, static_cast<wchar_t>(u), &state);
        if (n != static_cast<std::size_t>(-1) && n > 0) g.Bytes.assign(buf, n);
        else g.Bytes = Cp437ToAscii(static_cast<uint8_t>(c));
    }
}

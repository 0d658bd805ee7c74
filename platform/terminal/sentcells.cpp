// SPDX-License-Identifier: MIT
#include "platform/terminal/sentcells.h"

#include <climits>
#include <cwchar>

#include "platform/text/unicode.h"

namespace {

// The locale's bytes for UTF-8 text, empty when its first character has
// none (a mark the locale lacks is left off).
std::string InLocale(std::string_view text) {
    std::string out;
    std::mbstate_t state{};
    for (std::size_t at = 0; at < text.size();) {
        const utext::TDecoded d = utext::Decode(text, at);
        at += d.Length;
        char buf[MB_LEN_MAX];
        const std::size_t n = std::wcrtomb(buf, static_cast<wchar_t>(d.Char), &state);
        if (n == static_cast<std::size_t>(-1) || n == 0) {
            if (out.empty()) return std::string();
            continue;
        }
        out.append(buf, n);
    }
    return out;
}

}   // namespace

void TSentCells::Setup(bool utf8) {
    Utf8 = utf8;
    LocaleForms.clear();
}

std::string_view TSentCells::TextBytes(const TScreenCell& c) const {
    if (!Utf8) return LocaleForms.at(std::string(c.TextBytes()));
    return c.TextBytes();
}

// A cell as the terminal can show it: outside UTF-8 a character the locale
// lacks becomes its ASCII form or "?" (Wide kept: the caller blanks the
// second cell).
TScreenCell TSentCells::Sendable(const TScreenCell& c) {
    if (!c.IsText() || Utf8) return c;
    const std::string text(c.TextBytes());
    auto found = LocaleForms.find(text);
    if (found == LocaleForms.end()) found = LocaleForms.emplace(text, InLocale(text)).first;
    if (!found->second.empty()) return c;
    const char ascii = utext::AsciiForm(utext::Decode(text, 0).Char);
    TScreenCell plain{static_cast<uint8_t>(ascii ? ascii : '?'), c.Attr};
    plain.Wide = c.Wide;
    return plain;
}

const TScreenCell* TSentCells::Prepare(const TScreenCell* cells, int width, int height, int stride) {
    Cells.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const TScreenCell* in = cells + static_cast<std::size_t>(y) * stride;
        TScreenCell* out = &Cells[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            const TScreenCell& c = in[x];
            const bool pair = c.Wide == cwLead && x + 1 < width && in[x + 1].Wide == cwTrail;
            if (c.Wide == cwTrail) {
                continue;   // set with its first cell, or blank below
            } else if (c.Wide == cwLead && !pair) {
                out[x] = BlankCell(c.Attr);
                continue;
            }
            out[x] = Sendable(c);
            if (!pair) continue;
            if (out[x].IsText()) {
                out[x + 1] = TScreenCell{' ', c.Attr, cwTrail};
            } else {
                out[x].Wide = cwSingle;
                out[x + 1] = BlankCell(in[x + 1].Attr);
            }
            ++x;
        }
        for (int x = 0; x < width; ++x)
            if (in[x].Wide == cwTrail && (x == 0 || out[x - 1].Wide != cwLead)) out[x] = BlankCell(in[x].Attr);
    }
    return Cells.data();
}

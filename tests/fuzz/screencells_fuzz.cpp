// SPDX-License-Identifier: MIT
// UTF-8 text of any bytes drawn into a row of cells, as the chapter viewer
// and every view of outside text draw it. The first two bytes choose the
// columns left out at the start and the columns written at most. Whatever
// comes: the row is never wider than the limit nor than the text's
// Columns say, drawn whole it is exactly that wide, every double-width
// character has both its cells, and a cell's text is valid UTF-8 with no
// control character in it (invalid bytes and C1 controls are U+FFFD, C0
// controls their code page 437 glyphs). FitColumns never passes its limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include "platform/text/unicode.h"
#include "platform/tv/system/drawbuf.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

void CheckRow(const TDrawBuffer& b, int written) {
    for (int x = 0; x < written; ++x) {
        const TScreenCell& c = b.Data[x];
        if (c.Wide == cwLead) Require(x + 1 < written && b.Data[x + 1].Wide == cwTrail);
        if (c.Wide == cwTrail) Require(x > 0 && b.Data[x - 1].Wide == cwLead);
        if (!c.IsText()) continue;
        const std::string_view text = c.TextBytes();
        Require(utext::IsValidUtf8(text));
        for (char32_t u : utext::ToUtf32(text)) Require(u >= 0x20 && u != 0x7F && (u < 0x80 || u >= 0xA0));
    }
    // Nothing past what the draw says it wrote.
    for (int x = written; x < maxViewWidth; ++x) Require(b.Data[x] == TScreenCell{});
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int skip = data[0] % 64, limit = data[1] % 128;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const int columns = utext::Columns(text);

    TDrawBuffer whole;
    const int all = whole.MoveUtf8(0, text, 0x07);
    Require(all == std::min(columns, maxViewWidth));
    CheckRow(whole, all);

    TDrawBuffer part;
    const int written = part.MoveUtf8(0, text, 0x07, skip, limit);
    Require(written == std::clamp(columns - skip, 0, limit));
    CheckRow(part, written);

    int used = -1;
    const std::size_t fit = utext::FitColumns(text, limit, &used);
    Require(fit <= text.size() && used >= 0 && used <= limit && utext::Columns(text.substr(0, fit)) == used);
    return 0;
}

// SPDX-License-Identifier: MIT
#include "platform/text/escaped.h"

#include <cstdio>

#include "platform/text/unicode.h"

namespace utext {

// Walks the text one decoded character at a time and appends either an escape or the character's
// original bytes.
std::string Escaped(std::string_view text, bool keepLineEnds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const TDecoded d = Decode(text, at);
        const char32_t c = d.Char;
        char code[8];
        // Decode gives U+FFFD for a bad byte, so the escape takes its value from the text itself.
        if (!d.Valid) std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(text[at]));
        else if ((c < 0x20 && !(keepLineEnds && c == '\n')) || c == 0x7F)
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned>(c));
        else if (c >= 0x80 && c < 0xA0) std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
        else code[0] = '\0';
        if (code[0]) out += code;
        else out.append(text, at, d.Length);
        at += d.Length;
    }
    return out;
}

}   // namespace utext

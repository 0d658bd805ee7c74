// SPDX-License-Identifier: MIT
#include "book/numbers.h"

// Converts numbers to decimal text and back. Parsing answers 0 for whatever it rejects, so a
// caller cannot tell a bad text from "0".
std::string IntToStr(long value) { return std::to_string(value); }

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}   // namespace

int16_t StrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return 0;
    long value = 0;
    for (; i < text.size(); ++i) {
        int d = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0) return 0;
        value = value * (hex ? 16 : 10) + d;
        // Checked at each digit, so a long text cannot overflow value. 32768 passes here for the
        // sake of "-32768"; without the minus the last range check rejects it.
        if (value > (hex ? 0xFFFF : 32768)) return 0;
    }
    // The sign applies after the 16-bit reading: "-$FFFF" gives 1, and "-$8000" becomes 32768 and
    // so 0.
    if (hex) value = static_cast<int16_t>(static_cast<uint16_t>(value));
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return 0;
    return static_cast<int16_t>(value);
}

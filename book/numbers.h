// SPDX-License-Identifier: MIT
// Number and text conversions of the chapter moves.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Decimal, with a minus sign for negative values, no padding.
std::string IntToStr(long value);

// 0 for an empty text. Otherwise: leading blanks, an optional sign, then
// decimal digits or "$" and hexadecimal digits. Anything else (trailing
// blanks included), no digits at all, or a value outside the 16-bit range
// gives 0. Hexadecimal takes up to four digits as a 16-bit pattern, so
// "$FFFF" is -1.
int16_t StrToInt(std::string_view text);

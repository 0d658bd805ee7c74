// SPDX-License-Identifier: MIT
// Case folding of code page 437 text, for searches that disregard case:
// the ASCII capitals and the accented capitals the code page has a small
// letter for (Ç Ü É Ä Å Æ Ö Ñ) fold to their small letters; every other
// byte, ß and the Greek letters among them, stands for itself.
#pragma once
#include <array>
#include <cstdint>

// The small form of every byte, indexed by the byte.
extern const std::array<uint8_t, 256> CaseFoldTable;

// The small form of a code page 437 character; others come back as they are.
inline uint8_t FoldCase(uint8_t c) { return CaseFoldTable[c]; }

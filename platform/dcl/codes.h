// SPDX-License-Identifier: MIT
// The imploded format's fixed prefix codes, shared by implode and explode:
// one code for each literal byte (used with the coded-literal form), for
// each of the 16 length symbols and for each of the 64 distance symbols
// (the high bits of a distance). The codes are canonical, the first of the
// shortest length all ones, and go into the stream from their high bit on;
// a TCode holds them as they go, low bit first, so a writer puts Bits as
// they stand and a reader's table is indexed by the next bits in hand.
#pragma once
#include <cstdint>

namespace dcl {

struct TCode {
    uint16_t Bits;   // the code's bits in stream order, the first in bit 0
    uint8_t Length;   // 1 to 13
};

struct TCodes {
    TCode Literal[256];
    TCode Length[16];
    TCode Distance[64];
};

const TCodes& Codes();

// A length symbol stands for LengthBase[symbol] plus LengthExtra[symbol]
// bits that follow its code; EndLength, the longest, ends the stream.
extern const uint16_t LengthBase[16];
extern const uint8_t LengthExtra[16];
constexpr unsigned MinLength = 2, MaxLength = 518, EndLength = 519;

}   // namespace dcl

// SPDX-License-Identifier: MIT
#include "platform/dcl/codes.h"

#include <cstddef>

namespace dcl {
namespace {

// The codes' lengths, each byte (repeats - 1) << 4 | length, symbol after
// symbol.
const uint8_t LiteralLengths[] = {11, 124, 8,   7,   28,  7,   188, 13, 76, 4,  10, 8,  12, 10, 12, 10, 8,  23, 8,  9,
                                  7,  6,   7,   8,   7,   6,   55,  8,  23, 24, 12, 11, 7,  9,  11, 12, 6,  7,  22, 5,
                                  7,  24,  6,   11,  9,   6,   7,   22, 7,  11, 38, 7,  9,  8,  25, 11, 8,  11, 9,  12,
                                  8,  12,  5,   38,  5,   38,  5,   11, 7,  5,  6,  21, 6,  10, 53, 8,  7,  24, 10, 27,
                                  44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
const uint8_t LengthLengths[] = {2, 35, 36, 53, 38, 23};
const uint8_t DistanceLengths[] = {2, 20, 53, 230, 247, 151, 248};

// Turns run-length packed code lengths into canonical prefix codes: it unpacks one length per
// symbol, counts the symbols of each length, finds the first code of each length, then numbers the
// symbols in order. Nothing checks sizes, so a table must unpack to no more than 256 lengths and
// to no more than codes has room for.
void Build(const uint8_t* compact, std::size_t n, TCode* codes) {
    uint8_t length[256];
    int symbols = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (int r = 0; r <= compact[i] >> 4; ++r) length[symbols++] = compact[i] & 15;
    int count[16] = {};
    for (int s = 0; s < symbols; ++s) ++count[length[s]];
    int next[16] = {};
    // Lengths of 1, 2 and 2 would give first codes 0 and (0 + 1) << 1 = 2, so the codes are 0, 10
    // and 11.
    for (int len = 1, code = 0; len < 16; ++len) {
        next[len] = code;
        code = (code + count[len]) << 1;
    }
    for (int s = 0; s < symbols; ++s) {
        const int len = length[s];
        const int code = next[len]++;
        unsigned stream = 0;   // the code's bits as they come, inverted
        // The high bit lands in bit 0, flipped: code 10 of length 2 becomes stream bits 0 then 1,
        // held as 2.
        for (int i = 0; i < len; ++i) stream |= static_cast<unsigned>(((code >> (len - 1 - i)) & 1) ^ 1) << i;
        codes[s] = {static_cast<uint16_t>(stream), static_cast<uint8_t>(len)};
    }
}

}   // namespace

// Symbols 0 and 1 are out of order; the ranges otherwise follow on without gaps, up to 264 + 255 =
// 519.
const uint16_t LengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
const uint8_t LengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

const TCodes& Codes() {
    static const TCodes codes = [] {
        TCodes c{};
        Build(LiteralLengths, sizeof LiteralLengths, c.Literal);
        Build(LengthLengths, sizeof LengthLengths, c.Length);
        Build(DistanceLengths, sizeof DistanceLengths, c.Distance);
        return c;
    }();
    return codes;
}

}   // namespace dcl

// SPDX-License-Identifier: MIT
#include "platform/text/casefold.h"

namespace {

// Builds the folding table at compile time: each byte first maps to itself, then the capitals are
// overwritten, so a lookup needs no branch.
constexpr std::array<uint8_t, 256> MakeFoldTable() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<uint8_t>(c - 'A' + 'a');
    // The capitals of code page 437 and their small letters.
    constexpr uint8_t pairs[][2] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
                                    {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}};
    for (const auto& p : pairs) t[p[0]] = p[1];
    return t;
}

}   // namespace

// constinit guarantees the table is ready before any dynamic initializer runs.
constinit const std::array<uint8_t, 256> CaseFoldTable = MakeFoldTable();

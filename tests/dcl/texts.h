// SPDX-License-Identifier: MIT
// Texts of every kind the coder meets, made the same in every run: any
// bytes, words, near repeats, long runs, and random blocks repeated at the
// distances where the format's limits lie (256 for two-byte matches, each
// dictionary's size, one past them).
#pragma once
#include <cstdint>
#include <string>

inline constexpr int TextKinds = 9;

inline std::string Texts(int kind, std::size_t size) {
    static const std::size_t Periods[] = {256, 257, 1024, 2048, 4096};
    std::string t;
    uint32_t state = 17u + static_cast<uint32_t>(kind);
    while (t.size() < size) {
        state = state * 1103515245u + 12345u;
        const uint32_t r = state >> 16;
        switch (kind) {
        case 0: t += static_cast<char>(r); break;   // any byte
        case 1: t += r % 9 == 0 ? ' ' : static_cast<char>('a' + r % 26); break;   // words
        case 2: t += "Line " + std::to_string(t.size()) + " of the chapter.\r\n"; break;   // near repeats
        case 3: t += std::string(1 + r % 700, static_cast<char>(r % 3)); break;   // long runs
        default: {   // a block repeated
            const std::size_t period = Periods[kind - 4];
            t += t.size() < period ? static_cast<char>(r) : t[t.size() - period];
        }
        }
    }
    t.resize(size);
    return t;
}

// SPDX-License-Identifier: MIT
// Byte scans over blocks of text, sixteen bytes at a step: the compiler's
// vector extensions (SSE2 on x86-64, NEON on ARM, plain code elsewhere), so
// the whole-book search and the chapter read keep pace with the file reads.
// The one processor-specific step is the byte mask on x86-64 (pmovmskb),
// with a plain loop elsewhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bytescan {

// Sixteen bytes; a comparison gives 0 or -1 in each.
using TBytes = int8_t __attribute__((vector_size(16)));
constexpr std::size_t Width = sizeof(TBytes);

inline TBytes Load(const char* p) {
    TBytes v;
    std::memcpy(&v, p, Width);
    return v;
}
inline TBytes Splat(uint8_t c) { return TBytes{} + static_cast<int8_t>(c); }
inline bool Any(TBytes v) {
    using TWords = uint64_t __attribute__((vector_size(16)));
    const auto w = reinterpret_cast<TWords>(v);
    return (w[0] | w[1]) != 0;
}

// A bit for each byte of v that is -1 (a comparison's yes), bit i for byte i.
inline unsigned MoveMask(TBytes v) {
#if defined(__SSE2__)
    using TChars = char __attribute__((vector_size(16)));
    return static_cast<uint16_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<TChars>(v)));
#else
    unsigned m = 0;
    for (std::size_t i = 0; i < Width; ++i) m |= static_cast<unsigned>(v[i] < 0) << i;
    return m;
#endif
}

// A bit for each of the 64 bytes from p that is c, bit i for p[i].
inline uint64_t Mask64(const char* p, char c) {
    const TBytes pattern = Splat(static_cast<uint8_t>(c));
    auto part = [&](int i) { return static_cast<uint64_t>(MoveMask(Load(p + 16 * i) == pattern)) << (16 * i); };
    return part(0) | part(1) | part(2) | part(3);
}

// How often byte c stands in data.
std::size_t CountByte(const char* data, std::size_t count, char c);

}   // namespace bytescan

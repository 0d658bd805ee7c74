// Byte scans over blocks of text, sixteen bytes at a step: the compiler's
// vector extensions (SSE2 on x86-64, NEON on ARM, plain code elsewhere), so
// the whole-book search keeps pace with the file reads without any
// processor-specific code.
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

// How often byte c stands in data.
std::size_t CountByte(const char* data, std::size_t count, char c);

}  // namespace bytescan

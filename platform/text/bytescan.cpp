// SPDX-License-Identifier: MIT
#include "platform/text/bytescan.h"

#include <algorithm>

namespace bytescan {

namespace {

// The sum of the sixteen byte counters: pairs of bytes to 16-bit sums,
// then the product adds the four of each word in its top 16 bits.
using TCounts = uint8_t __attribute__((vector_size(16)));

std::size_t Sum(TCounts counters) {
    using TWords = uint64_t __attribute__((vector_size(16)));
    const auto w = reinterpret_cast<TWords>(counters);
    constexpr uint64_t evenBytes = 0x00FF00FF00FF00FFull, ones16 = 0x0001000100010001ull;
    std::size_t n = 0;
    for (int i = 0; i < 2; ++i) {
        const uint64_t pairs = (w[i] & evenBytes) + ((w[i] >> 8) & evenBytes);
        n += static_cast<std::size_t>((pairs * ones16) >> 48);
    }
    return n;
}

}   // namespace

std::size_t CountByte(const char* data, std::size_t count, char c) {
    const TBytes pattern = Splat(static_cast<uint8_t>(c));
    std::size_t n = 0, i = 0;
    // Each byte counter takes at most 255 steps before it is summed.
    while (count - i >= Width) {
        const std::size_t steps = std::min<std::size_t>((count - i) / Width, 255);
        TCounts counters{};
        for (std::size_t k = 0; k < steps; ++k, i += Width)
            counters -= reinterpret_cast<TCounts>(Load(data + i) == pattern);
        n += Sum(counters);
    }
    for (; i < count; ++i) n += data[i] == c;
    return n;
}

}   // namespace bytescan

// SPDX-License-Identifier: MIT
#include "platform/text/bytescan.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>

namespace {

// Counted sixteen bytes a step with byte counters summed every 255 steps:
// every length and start around a step, and blocks where every byte
// counts, long enough to fill the counters many times over.
TEST(ByteScan, CountsAsALoopWhateverTheLengthAndStart) {
    std::string bytes;
    for (unsigned state = 5; bytes.size() < 70000;)
        bytes += "ab\r\n\r\x0D\xFF"[(state = state * 1103515245 + 12345) >> 16 & 7];
    for (std::size_t start = 0; start < 17; ++start)
        for (std::size_t n = 0; n < 100; ++n)
            ASSERT_EQ(bytescan::CountByte(bytes.data() + start, n, '\r'),
                      static_cast<std::size_t>(std::count(bytes.begin() + start, bytes.begin() + start + n, '\r')))
                << start << " " << n;
    EXPECT_EQ(bytescan::CountByte(bytes.data(), bytes.size(), '\r'),
              static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')));
    EXPECT_EQ(bytescan::CountByte(bytes.data(), bytes.size(), '\xFF'),
              static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\xFF')));
    const std::string all(16 * 255 * 3 + 7, '\r');
    EXPECT_EQ(bytescan::CountByte(all.data(), all.size(), '\r'), all.size());
    EXPECT_EQ(bytescan::CountByte(all.data(), all.size(), '\n'), 0u);
}

// Bit i for byte i of the 64, whatever else stands around it, high bytes
// (whose sign bit a mask takes) included.
TEST(ByteScan, Mask64MarksExactlyTheBytesThatMatch) {
    for (char c : {'\r', '\xFF'}) {
        for (int i = 0; i < 64; ++i) {
            std::string bytes(64, '\xFE');
            bytes[i] = c;
            bytes[63 - i] = c;
            const uint64_t want = (uint64_t{1} << i) | (uint64_t{1} << (63 - i));
            ASSERT_EQ(bytescan::Mask64(bytes.data(), c), want) << i;
        }
        EXPECT_EQ(bytescan::Mask64(std::string(64, c).data(), c), ~uint64_t{0});
        EXPECT_EQ(bytescan::Mask64(std::string(64, '\n').data(), c), 0u);
    }
}

}   // namespace

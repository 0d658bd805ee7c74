#include "book/linecollection.h"

#include <gtest/gtest.h>
#include <string>
#include "platform/tv/memory.h"

namespace {

// Lines of every length from 0 to 300 (cut to 255), several blocks' worth,
// read back whole and in order; empty lines are null items.
TEST(LineCollectionTest, LinesAcrossBlocksReadBackInOrder) {
    TLineCollection lines(5, 5);
    auto text = [](int i) { return std::string(static_cast<std::size_t>(i % 301), static_cast<char>('!' + i % 90)); };
    const int count = 2000;   // about 250 KiB of text
    for (int i = 0; i < count; ++i) {
        if (lines.Count == lines.Limit) lines.SetLimit(lines.Limit * 2);
        lines.Insert(lines.NewLine(text(i)));
    }
    ASSERT_EQ(lines.Count, count);
    for (int i = 0; i < count; ++i) {
        std::string expected = text(i).substr(0, 255);
        ASSERT_EQ(lines.LineAt(i), expected) << "line " << i;
        EXPECT_EQ(lines.At(i) == nullptr, expected.empty()) << "line " << i;
    }
}

// FreeAll gives the storage back, and the list takes new lines afterwards.
TEST(LineCollectionTest, FreeAllGivesTheBlocksBack) {
    TLineCollection lines(5, 5);
    lines.SetLimit(4000);
    const int32_t withItems = MemAvail();
    for (int i = 0; i < 4000; ++i) lines.Insert(lines.NewLine(std::string(200, 'a')));
    EXPECT_LT(MemAvail(), withItems - 4000 * 200);
    lines.FreeAll();
    EXPECT_EQ(lines.Count, 0);
    EXPECT_GE(MemAvail(), withItems - 1024);   // a few small blocks stay in the allocator's caches
    lines.Insert(lines.NewLine("again"));
    EXPECT_EQ(lines.LineAt(0), "again");
}

}  // namespace

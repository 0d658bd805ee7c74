// SPDX-License-Identifier: MIT
#include "book/patchblock.h"
#include <gtest/gtest.h>
#include <cstddef>
#include <string>
#include "tests/harness/files.h"

namespace {

std::string Field(const std::string& block, std::size_t offset, std::size_t size) { return block.substr(offset, size); }

TEST(PatchBlock, LiesOnceAndWholeInTheProgramFile) {
    std::string file = ReadFile(READER_PATH);
    ASSERT_FALSE(file.empty()) << READER_PATH;
    // A length-prefixed string: 0Bh is 11, the length of READERPATCH. With its length byte it
    // takes offsets 0 to 11, so the first field starts at 12.
    const std::string marker = std::string("\x0B") + "READER" + "PATCH";
    std::size_t at = file.find(marker);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(file.find(marker, at + 1), std::string::npos) << "marker found twice";
    // Without this check substr could return a short block, and the indexing below would run past
    // its end.
    ASSERT_LE(at + 210, file.size());
    std::string block = file.substr(at, 210);

    struct StringField {
        std::size_t offset, capacity;
        const char* text;
    };
    // The offset is that of the length byte, so a field takes capacity + 1 bytes: 18 + 80 = 98,
    // where the next string starts.
    const StringField strings[] = {
        {12, 4, ".000"},           {18, 79, "READER.EXE"},    {98, 79, "READER.HLP"},
        {178, 12, "GLIMWORT.000"}, {192, 12, "GLIMWORT.BMK"},
    };
    for (const auto& f : strings) {
        std::string text = f.text;
        EXPECT_EQ(static_cast<unsigned char>(block[f.offset]), text.size()) << f.text;
        EXPECT_EQ(Field(block, f.offset + 1, text.size()), text);
        // The unused rest must be zeros: 79 - 10 = 69 of them after READER.EXE, none after ".000",
        // which fills its field.
        EXPECT_EQ(Field(block, f.offset + 1 + text.size(), f.capacity - text.size()),
                  std::string(f.capacity - text.size(), '\0'))
            << f.text;
    }
    // These bytes lie between and after the strings; with them, all 210 bytes are checked.
    const std::pair<std::size_t, int> bytes[] = {
        {17, 0}, {191, 0}, {205, 0}, {206, 0}, {207, 0}, {208, 0}, {209, 1},
    };
    for (auto [offset, value] : bytes) EXPECT_EQ(block[offset], value) << "offset " << offset;
}

TEST(PatchBlock, FieldsSitAtTheirOffsets) {
    // Subtracting char pointers gives distances in bytes. This checks the struct in memory, the
    // test above the bytes in the file.
    const auto base = reinterpret_cast<const char*>(&PatchBlock);
    EXPECT_EQ(reinterpret_cast<const char*>(&PatchBlock.FirstChapterExt) - base, 12);
    EXPECT_EQ(reinterpret_cast<const char*>(&PatchBlock.ExeFileName) - base, 18);
    EXPECT_EQ(reinterpret_cast<const char*>(&PatchBlock.HelpFileName) - base, 98);
    EXPECT_EQ(reinterpret_cast<const char*>(&PatchBlock.FirstChapterName) - base, 178);
    EXPECT_EQ(reinterpret_cast<const char*>(&PatchBlock.BookmarkName) - base, 192);
    EXPECT_EQ(reinterpret_cast<const char*>(&PatchBlock.CompressedChapters) - base, 205);
    EXPECT_EQ(reinterpret_cast<const char*>(&PatchBlock.MouseEnabled) - base, 209);
}

}   // namespace

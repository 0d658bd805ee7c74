// SPDX-License-Identifier: MIT
// The bundled sample book: what it promises its readers and the tests that use it.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "book/text/booklimits.h"
#include "tests/harness/files.h"

namespace fs = std::filesystem;

namespace {

// On an 80x25 screen the chapter window shows 21 rows of 78 columns.
const std::size_t WindowRows = 21, WindowColumns = 78;

fs::path ChapterPath(int n) { return fs::path(SAMPLE_BOOK_DIR) / ChapterName("GLIMWORT", n); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(SampleBook, SixChaptersOfCodePage437TextWithCrLfLineEnds) {
    std::size_t longest = 0, longLines = 0, boxChapters = 0, tabChapters = 0;
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE("chapter " + std::to_string(n));
        std::string text = ReadFile(ChapterPath(n));
        ASSERT_FALSE(text.empty());
        // Every CR is followed by an LF and every LF follows a CR: an editor
        // that wrote lone LFs would make the chapter one line.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                ASSERT_EQ(text[i + 1], '\n') << "at " << i;
            }
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "at " << i;
            }
        }
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        EXPECT_EQ(text.find('\x1A'), std::string::npos);
        std::vector<std::string> lines = Lines(text);
        longest = std::max(longest, lines.size());
        if (std::any_of(text.begin(), text.end(), [](char c) {
                auto b = static_cast<uint8_t>(c);
                return b >= 0xB3 && b <= 0xDA;
            }))
            ++boxChapters;
        if (text.find('\t') != std::string::npos) ++tabChapters;
        // Lines fit the window, but for the one that shows how a long line is cut.
        for (const std::string& line : lines) {
            if (line.size() >= 300) {
                ++longLines;
            } else {
                EXPECT_LE(line.size(), WindowColumns) << line;
            }
        }
        if (n == 0) {
            EXPECT_LE(lines.size(), WindowRows) << "the title page fits one screen";
        }
    }
    EXPECT_GE(longest, 2000u);
    EXPECT_EQ(longLines, 1u);
    EXPECT_GE(boxChapters, 1u);
    EXPECT_GE(tabChapters, 1u);
    EXPECT_FALSE(fs::exists(ChapterPath(6))) << "the moves' tests count on a book of six chapters";
}

}   // namespace

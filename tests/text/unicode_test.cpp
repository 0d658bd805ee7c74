// SPDX-License-Identifier: MIT
#include "platform/text/unicode.h"

#include <gtest/gtest.h>

using namespace utext;

// Checks the UTF-8 helpers from decoding up to layout: faults in decoding, columns on a terminal,
// cutting to a width, folding and NFC, and line breaks. Positions and lengths in the UTF-8 helpers
// are bytes, while widths are terminal columns, so the expected numbers differ for the same text.
TEST(Unicode, DecodingShowsEveryFaultAsOneReplacement) {
    struct Case {
        const char* Name;
        std::string Text;
        std::u32string Want;
    };
    // Each byte of a broken sequence counts as its own fault: E6 9C, cut before its third byte,
    // gives two replacements, not one.
    const Case cases[] = {
        {"ascii", "ab", U"ab"},
        {"two bytes", "\xC3\xA9", U"é"},
        {"three bytes", "\xE6\x9C\xAC", U"本"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"lone surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"cut short", "\xE6\x9C", U"\uFFFD\uFFFD"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf32(c.Text), c.Want) << c.Name;
        // Validity is read off the expected text, which works only while no case holds a real
        // U+FFFD in its input.
        EXPECT_EQ(IsValidUtf8(c.Text), c.Want.find(Replacement) == std::u32string::npos) << c.Name;
    }
}

TEST(Unicode, ColumnsCountClustersAsTheTerminalShowsThem) {
    struct Case {
        std::string Text;
        int Want;
    };
    const Case cases[] = {
        {"abc", 3},
        {"Глава 1", 7},
        {"日本語", 6},
        {"e\xCC\x81", 1},   // e and a combining acute
        {"\xCC\x81", 1},   // a mark with no base
        {"\x01\x7F", 2},   // control glyphs
        {"\xC2\x85", 1},   // C1, shown as U+FFFD
        {"\xFF", 1},   // invalid byte
        {"\xF0\x9F\x98\x80", 2},   // emoji
        {"한국", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(Columns(c.Text), c.Want) << c.Text;
    // One letter and 1000 two-byte marks make 2001 bytes that are still a single cluster, one
    // column wide.
    std::string heavy = "a";
    for (int i = 0; i < 1000; ++i) heavy += "\xCC\x81";
    EXPECT_EQ(Columns(heavy), 1);
    EXPECT_EQ(NextCluster(heavy, 0), heavy.size());
}

TEST(Unicode, FitColumnsNeverSplitsAClusterOrAWideCharacter) {
    int used = 0;
    // Each character takes 3 bytes and 2 columns. A second would need 4 columns, so one fits and
    // the third column stays unused.
    EXPECT_EQ(FitColumns("日本語", 3, &used), 3u);
    EXPECT_EQ(used, 2);
    // The accent adds two bytes but no column, so it must stay with its letter: 3 bytes in 1
    // column.
    EXPECT_EQ(FitColumns("e\xCC\x81x", 1, &used), 3u);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(FitColumns("abc", 10, &used), 3u);
    EXPECT_EQ(used, 3);
    EXPECT_EQ(FitColumns("abc", 0, &used), 0u);
}

TEST(Unicode, FoldingMakesCaseAndCompositionEqual) {
    // Folding may change the length: ß becomes ss, so both sides agree.
    EXPECT_EQ(FoldCase("Straße"), FoldCase("STRASSE"));
    EXPECT_EQ(FoldCase("Σ"), FoldCase("σ"));
    EXPECT_EQ(FoldCase("ς"), FoldCase("σ"));
    EXPECT_EQ(FoldCase("Слово"), FoldCase("слово"));
    EXPECT_EQ(FoldCase("e\xCC\x81"), FoldCase("\xC3\xA9"));
    EXPECT_EQ(FoldCase("ABC"), "abc");
    EXPECT_EQ(ToNfc("e\xCC\x81"), "\xC3\xA9");
    EXPECT_EQ(ToNfc("a\xFF"), "a\xEF\xBF\xBD");
    // Texts NFC keeps as they are, and the singletons it replaces among
    // letters it keeps.
    for (const char* kept : {"Слово й ё", "日本語の文章", "Straße é Ω", "\u1EB9\u0301"})
        EXPECT_EQ(ToNfc(kept), kept) << kept;
    EXPECT_EQ(ToNfc("\u212A \u2126 \u212B \uF900 \u0419"), "K \u03A9 \u00C5 \u8C48 \u0419");
    EXPECT_EQ(ToNfc("\u0418\u0306 \u1100\u1161"), "\u0419 \uAC00");
}

TEST(Unicode, LinesBreakBetweenWordsAndCjkButNotBeforeClosingMarks) {
    // Draws the break flags as a string, where "|" at place i allows a break before character i.
    // In "ab cd" that is place 3, the c after the space.
    const auto at = [](std::u32string_view text) {
        std::u32string marks;
        const auto breaks = BreakOpportunities(text);
        for (std::size_t i = 0; i < text.size(); ++i) marks += breaks[i] ? U'|' : U'.';
        return marks;
    };
    EXPECT_EQ(at(U"ab cd"), U"...|.");
    EXPECT_EQ(at(U"本を読む。"), U".|||.");
    EXPECT_EQ(at(U"「本」本"), U"...|");
}

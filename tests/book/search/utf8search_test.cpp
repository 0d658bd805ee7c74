// SPDX-License-Identifier: MIT
#include "book/search/utf8search.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "book/search/chaptermatcher.h"
#include "platform/text/unicode.h"

namespace {

constexpr std::size_t None = std::string_view::npos;

// By characters, in every script: full case folding, composed and
// decomposed forms alike, matches on cluster boundaries, the hit in the
// line's own bytes.
TEST(Utf8Search, MatchesByCharacters) {
    const struct {
        const char* Text;
        std::string Line;
        bool MatchCase;
        std::size_t At, Length;
    } cases[] = {
        {"Straße", "STRASSE ist", false, 0, 7},
        {"STRASSE", "die Straße.", false, 4, 7},
        {"ss", "Fuß", false, 2, 2},
        {"σ", "ΣΑΣ", false, 0, 2},
        {"Σ", "λόγος", false, 8, 2},
        {"слово", "Слово и дело", false, 0, 10},
        {"Слово", "слово и Слово", true, 14, 10},
        {"слово", "СЛОВО", true, None, 0},
        {"e\u0301", "caf\u00E9", false, 3, 2},
        {"\u00E9", "cafe\u0301!", false, 3, 3},
        {"\u00C9T\u00C9", "l'e\u0301te\u0301", false, 2, 7},
        {"e", "cafe\u0301", false, None, 0},   // the e with its accent is another character
        {"e", "cafe", false, 3, 1},
        {"żółw", "ŻÓŁW i żółw", false, 0, 7},
        {"ą", "Ą", false, 0, 2},
        {"中文", "这是中文。", false, 6, 6},
        {"слово", std::string(37, 'x') + "СЛОВО" + std::string(20, 'y'), false, 37,
         10},   // past the sixteen-byte steps
        {"heron", std::string(100, 'h') + "Heron", false, 100, 5},
        {"heron", "the hero", false, None, 0},
        {"", "anything", false, None, 0},
    };
    for (const auto& c : cases) {
        const TSpan s = TUtf8Matcher(c.Text, c.MatchCase).Find(c.Line);
        EXPECT_EQ(s.At, c.At) << c.Text << " in " << c.Line;
        if (s.Found()) {
            EXPECT_EQ(s.Length, c.Length) << c.Text << " in " << c.Line;
        }
    }
    const TUtf8Matcher m("слово", false);
    EXPECT_EQ(m.Find("слово, СЛОВО", 1).At, 12u);
    EXPECT_EQ(m.FindBackward("слово, СЛОВО").At, 12u);
    EXPECT_EQ(m.FindBackward("слово, СЛОВО", 12).At, 0u);
    EXPECT_FALSE(m.FindBackward("слово, СЛОВО", 0).Found());
}

// Every place of lines made of look-alike pieces (other cases, composed
// and decomposed accents, ß and ss, final sigma) against folding each
// cluster of the line and comparing at every cluster start.
TEST(Utf8Search, SameAsFoldingEveryPlace) {
    const char* const pieces[] = {"s",  "S", "ß", "ss",     "e",    "E",      "é",     "e\u0301", "É",
                                  "σ",  "ς", "Σ", "с",      "С",    "л",      "о",     "в",       "中",
                                  "。", " ", "x", "\u0301", "\xFF", "\u1C82", "\u017F"};
    const char* const texts[] = {"ss", "sé", "éσ", "ςс", "слово", "s", "中。", "ssé", "ée", "сло", "xsé"};
    unsigned state = 11;
    auto next = [&](unsigned n) { return ((state = state * 1103515245 + 12345) >> 8) % n; };
    std::size_t checked = 0, found = 0;
    for (int round = 0; round < 400; ++round) {
        std::string line;
        while (line.size() < 80) line += pieces[next(sizeof pieces / sizeof *pieces)];
        std::vector<std::size_t> starts;   // the clusters' first bytes, and the end
        for (std::size_t at = 0; at < line.size(); at = utext::NextCluster(line, at)) starts.push_back(at);
        starts.push_back(line.size());
        for (const char* text : texts)
            for (bool matchCase : {false, true}) {
                const std::string want = matchCase ? utext::ToNfc(text) : utext::FoldCase(text);
                TSpan expected;
                for (std::size_t i = 0; i + 1 < starts.size() && !expected.Found(); ++i) {
                    std::string folded;
                    for (std::size_t j = i; j + 1 < starts.size() && folded.size() < want.size(); ++j) {
                        const std::string_view cluster =
                            std::string_view(line).substr(starts[j], starts[j + 1] - starts[j]);
                        folded += matchCase ? utext::ToNfc(cluster) : utext::FoldCase(cluster);
                        if (folded == want) expected = {starts[i], starts[j + 1] - starts[i]};
                    }
                }
                const TSpan got = TUtf8Matcher(text, matchCase).Find(line);
                ASSERT_EQ(got.At, expected.At) << text << (matchCase ? " (case)" : "") << " in " << line;
                if (got.Found()) {
                    ASSERT_EQ(got.Length, expected.Length) << text << " in " << line;
                    ++found;
                }
                ++checked;
            }
    }
    EXPECT_GT(found, checked / 4);
}

// The typed text in a code page 437 chapter: in the code page's bytes, by
// its own folding; a character the code page lacks is found nowhere there.
TEST(ChapterMatcher, CodePage437ChaptersByTheirOwnRules) {
    const TChapterMatcher cafe("CAF\u00C9", false);
    EXPECT_EQ(cafe.Find("au caf\x82", 0, false).At, 3u);
    EXPECT_EQ(cafe.Find("au caf\x82", 0, false).Length, 4u);
    EXPECT_EQ(cafe.Find("au caf\u00E9", 0, true).Length, 5u);
    EXPECT_FALSE(TChapterMatcher("слово", false).Find("?????", 0, false).Found());
    EXPECT_EQ(TChapterMatcher("\xB3\xC4", true).Find("a \xB3\xC4", 0, false).At,
              2u);   // not UTF-8: the bytes themselves
    EXPECT_EQ(cafe.FindBackward("caf\x82 caf\x90", std::string_view::npos, false).At, 5u);
}

}   // namespace

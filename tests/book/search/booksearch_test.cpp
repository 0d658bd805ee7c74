// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "book/patchblock.h"
#include "book/search/booksearch.h"
#include "book/search/textsearch.h"
#include "book/text/textlines.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"
#include "platform/text/casefold.h"
#include "tests/book/bookstate.h"
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;
namespace {

constexpr auto npos = std::string_view::npos;

TEST(TextSearch, MatchesAsTyped) {
    struct Case {
        const char* line;
        const char* text;
        bool matchCase;
        std::size_t from;
        std::size_t forward;   // FindForward(line, text, matchCase, from)
    };
    const std::string longText(255, 'q');
    const std::string longLine = "x" + longText + "x";
    const Case cases[] = {
        {"The keeper's log", "keeper", false, 0, 4},
        {"The keeper's log", "KEEPER", false, 0, 4},
        {"The keeper's log", "KEEPER", true, 0, npos},
        {"The keeper's log", "the", false, 0, 0},   // at the start of a line
        {"The keeper's log", "LOG", false, 0, 13},   // at its end
        {"The keeper's log", "log.", false, 0, npos},   // never past it
        {"ab ab ab", "ab", false, 1, 3},   // from a column on
        {"a.b*c", ".b*", false, 0, 1},   // no patterns
        {"anything", "", false, 0, npos},   // an empty text is never found
        {"", "a", false, 0, npos},
        {"\x80\x9A\x90\x8E\x8F\x92\x99\xA5", "\x87\x81\x82\x84\x86\x91\x94\xA4", false, 0, 0},   // Ç Ü É Ä Å Æ Ö Ñ
        {"\x87\x81\x82\x84\x86\x91\x94\xA4", "\x80\x9A\x90\x8E\x8F\x92\x99\xA5", false, 0, 0},
        {"caf\x82", "CAF\x90", false, 0, 0},   // café / CAFÉ
        {"caf\x82", "CAF\x90", true, 0, npos},
        {"\xE1", "\xE1", false, 0, 0},   // ß has no capital: itself
        {longLine.c_str(), longText.c_str(), false, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindForward(c.line, c.text, c.matchCase, c.from), c.forward) << c.line << " / " << c.text;
    EXPECT_EQ(FindBackward("ab ab ab", "AB", false), 6u);
    EXPECT_EQ(FindBackward("ab ab ab", "ab", false, 6), 3u);
    EXPECT_EQ(FindBackward("ab ab ab", "ab", false, 0), npos);
    EXPECT_EQ(FindBackward("ab", "", false), npos);
    EXPECT_EQ(FoldCase('Q'), 'q');
    EXPECT_EQ(FoldCase('['), '[');
}

// The matcher looks at sixteen places a step: the text at every place of
// lines short and long, among near misses (the text with one character
// wrong, in mixed case), must be found where comparing every place finds it.
TEST(TextSearch, SameAsComparingEveryPlace) {
    // The reference matcher. Testing at + text.size() against the line's size, with no
    // subtraction, keeps a text longer than the line or a start past its end from wrapping round;
    // both simply give npos.
    auto plain = [](std::string_view line, std::string_view text, bool matchCase, std::size_t from) {
        auto key = [&](char c) { return matchCase ? static_cast<uint8_t>(c) : FoldCase(static_cast<uint8_t>(c)); };
        for (std::size_t at = from; !text.empty() && at + text.size() <= line.size(); ++at) {
            std::size_t i = 0;
            while (i < text.size() && key(line[at + i]) == key(text[i])) ++i;
            if (i == text.size()) return at;
        }
        return npos;
    };
    // Flips bit 0x20, which turns an ASCII letter into its other case, at every third position;
    // offset shifts which positions those are. The cast keeps bytes from 0x80 up from reaching
    // isalpha as negative values.
    auto mixed = [](std::string s, std::size_t offset) {   // ASCII letters in another case, now and then
        for (std::size_t i = 0; i < s.size(); ++i)
            if ((i + offset) % 3 == 0 && std::isalpha(static_cast<unsigned char>(s[i]))) s[i] ^= 0x20;
        return s;
    };
    const std::string texts[] = {"glimmerwort", "k", "KeePer", "caf\x82", "\x80\x9A", "zz", std::string(40, 'o') + "x"};
    std::size_t checked = 0;
    // Differences are gathered here and reported once at the end. The size is tested before each
    // message is added, so a broken matcher yields about 2,000 characters, not thousands of
    // failures.
    std::string wrong;
    for (const std::string& text : texts) {
        const std::size_t m = text.size();
        std::string miss = text;
        // Only the middle character is wrong: glimmerwort becomes glimm#rwort, which agrees for
        // five characters before it fails. For the one-letter text nothing but the '#' remains.
        miss[m / 2] = '#';
        for (bool matchCase : {false, true}) {
            const TTextMatcher matcher(text, matchCase);
            // Lengths from 0 to 80 cover lines shorter than one step of sixteen, whole multiples
            // of it and the remainders between them.
            for (std::size_t len = 0; len <= 80; ++len) {
                std::string filler;
                while (filler.size() < len) filler += mixed(miss, filler.size()) + " ";
                filler.resize(len);
                for (std::size_t place = 0; place <= len; ++place) {
                    std::string line = filler;
                    // Where the text would not fit before the line's end, the line stays all near
                    // misses.
                    if (place + m <= len) line.replace(place, m, mixed(text, place));
                    // The three starts are the whole line, exactly at the planted text, and one
                    // past it, where that copy must no longer be found. With place equal to len
                    // the last start lies beyond the end of the line.
                    for (std::size_t from : {std::size_t{0}, place, place + 1}) {
                        ++checked;
                        const std::size_t got = matcher.Find(line, from), expected = plain(line, text, matchCase, from);
                        if (got != expected && wrong.size() < 2000)
                            wrong += text + (matchCase ? " (case)" : "") + " in \"" + line + "\" from " +
                                     std::to_string(from) + ": " + std::to_string(got) + " for " +
                                     std::to_string(expected) + "\n";
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, "");
    // The loops make 7 * 2 * 3321 * 3 = 139,482 checks, so this fails if a change to the bounds
    // leaves them nearly empty.
    EXPECT_GT(checked, 50000u);
}

class BookSearchTest : public ::testing::Test {
protected:
    BookSearchTest() { KeepBookState(Saved); }
    void SetUp() override {
        Dir = MakeScratchDir("book-search-test-");
        ASSERT_FALSE(Dir.empty());
        ASSERT_EQ(dos::ChDir(Dir.string()), 0);
        CompressedChapters = 0;
        Write("GLIMWORT.000", "Title\r\nthe heron book\r\n");
        Write("GLIMWORT.001", "nothing here\r\n");
        Write("GLIMWORT.002", "one\r\ntwo\r\nHERON at dawn, heron at dusk\r\n");
        Write("GLIMWORT.003", "a grey Heron\r\n");
        Write("GLIMWORT.004", "none\r\n");
        Write("GLIMWORT.006", "heron past the gap\r\n");   // after the first missing number
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    void Write(const std::string& name, const std::string& bytes) const { WriteFile(Dir / name, bytes); }
    // The texts as chapters 0, 1, ..., imploded when asked.
    void WriteChapters(const std::vector<std::string>& texts, bool compressed) const {
        for (std::size_t c = 0; c < texts.size(); ++c) {
            std::string bytes = texts[c];
            if (compressed) {
                ASSERT_EQ(dcl::Implode(texts[c], dcl::dcAscii, 4096, bytes), dcl::dcOk);
            }
            Write("GLIMWORT.00" + std::to_string(c), bytes);
        }
    }
    static std::vector<std::string> Places(const TBookSearch& s) {
        std::vector<std::string> v;
        for (const TBookHit& h : s.Hits)
            v.push_back(std::to_string(h.Chapter) + ":" + std::to_string(h.Line) + ":" + std::to_string(h.Col));
        return v;
    }
    static bool Always(const TBookSearch&) { return true; }
    static void ExpectSame(const TBookSearch& got, const TBookSearch& want, int threads) {
        ASSERT_EQ(got.Hits.size(), want.Hits.size()) << threads << " threads";
        for (std::size_t i = 0; i < got.Hits.size(); ++i) {
            const TBookHit &g = got.Hits[i], &w = want.Hits[i];
            ASSERT_TRUE(g.Chapter == w.Chapter && g.Line == w.Line && g.Col == w.Col && g.Text == w.Text)
                << threads << " threads, hit " << i << ": " << g.Chapter << ":" << g.Line << ":" << g.Col << " for "
                << w.Chapter << ":" << w.Line << ":" << w.Col;
        }
        EXPECT_EQ(got.More, want.More) << threads << " threads";
        EXPECT_EQ(got.Chapter, want.Chapter) << threads << " threads";
        EXPECT_EQ(got.Stopped, want.Stopped) << threads << " threads";
    }
    // The search in one thread, checked against the same search by several.
    static TBookSearch Search(std::string_view text, bool matchCase) {
        TBookSearch one = SearchBook(text, matchCase, Always, 1);
        for (int threads : {2, 5, 16}) ExpectSame(SearchBook(text, matchCase, Always, threads), one, threads);
        return one;
    }

    TSavedState Saved;
    fs::path Dir;
};

TEST_F(BookSearchTest, EveryChapterUpToTheFirstMissingOneInOrder) {
    TBookSearch s = Search("heron", false);
    EXPECT_EQ(Places(s), (std::vector<std::string>{"0:1:4", "2:2:0", "3:0:7"}));
    EXPECT_EQ(s.Hits[1].Text, "HERON at dawn, heron at dusk");
    EXPECT_EQ(s.More, 0);
    // The first missing number, where the search ended; the heron in chapter 6 is therefore not
    // among the hits.
    EXPECT_EQ(s.Chapter, 5);
    EXPECT_FALSE(s.Stopped);
    EXPECT_EQ(Places(Search("Heron", true)), (std::vector<std::string>{"3:0:7"}));
    EXPECT_TRUE(Search("", false).Hits.empty());
}

TEST_F(BookSearchTest, ACompressedBookGivesTheSameHitsAndLeavesTheWorkFileAlone) {
    const std::vector<std::string> plain = Places(Search("heron", false));
    for (const char* name : {"GLIMWORT.000", "GLIMWORT.001", "GLIMWORT.002", "GLIMWORT.003", "GLIMWORT.004"}) {
        const std::string text = ReadFile(Dir / name);
        std::string packed;
        ASSERT_EQ(dcl::Implode(text, dcl::dcAscii, 4096, packed), dcl::dcOk);
        Write(name, packed);
    }
    Write("READER.WRK", "the window's chapter");
    CompressedChapters = 1;
    const TBookSearch s = Search("heron", false);
    CompressedChapters = 0;
    EXPECT_EQ(Places(s), plain);
    EXPECT_EQ(ReadFile(Dir / "READER.WRK"), "the window's chapter");
}

// A UTF-8 chapter's mark is no part of its first line, plain or
// compressed, and its line ends stay those of the text rules.
TEST_F(BookSearchTest, AUtf8ChapterIsSearchedWithoutItsMark) {
    const std::string text =
        "\xEF\xBB\xBF"
        "heron\r\n" +
        std::string(300, 'x') + "\r\nheron";
    for (bool compressed : {false, true}) {
        for (const char* name : {"GLIMWORT.002", "GLIMWORT.003"}) std::filesystem::remove(Dir / name);
        WriteChapters({text}, compressed);
        CompressedChapters = compressed;
        const TBookSearch s = Search("heron", false);
        CompressedChapters = 0;
        EXPECT_EQ(Places(s), (std::vector<std::string>{"0:0:0", "0:2:0"})) << compressed;
        ASSERT_FALSE(s.Hits.empty());
        EXPECT_EQ(s.Hits[0].Text, "heron") << compressed;
    }
}

// One book of both kinds, plain and compressed: a code page 437 chapter by
// its own bytes, a UTF-8 one by characters, each hit's length its own.
TEST_F(BookSearchTest, ABookOfBothKindsIsSearchedByEachOnesRules) {
    const std::vector<std::string> chapters = {
        "Title\r\nun caf\x82 au lait\r\n",
        "\xEF\xBB\xBF"
        "\u0421\u041B\u041E\u0412\u041E\r\nCAFE\u0301 \u0421\u043B\u043E\u0432\u043E\r\n"};
    for (bool compressed : {false, true}) {
        for (const char* name : {"GLIMWORT.002", "GLIMWORT.003"}) std::filesystem::remove(Dir / name);
        WriteChapters(chapters, compressed);
        CompressedChapters = compressed;
        const TBookSearch cafe = Search("caf\u00E9", false);
        const TBookSearch word = Search("\u0441\u043B\u043E\u0432\u043E", false);
        CompressedChapters = 0;
        EXPECT_EQ(Places(cafe), (std::vector<std::string>{"0:1:3", "1:1:0"})) << compressed;
        ASSERT_EQ(cafe.Hits.size(), 2u);
        EXPECT_EQ(cafe.Hits[0].Length, 4u);
        EXPECT_EQ(cafe.Hits[1].Length, 6u);
        EXPECT_EQ(Places(word), (std::vector<std::string>{"1:0:0", "1:1:7"})) << compressed;
    }
}

// The hits of a book whatever its blocks look like: text made of words,
// the text among them, every kind of line end, lines past 255 characters
// and a Ctrl-Z, searched plain and compressed, against each line of the
// text rules searched on its own.
TEST_F(BookSearchTest, SameHitsAsLineByLineWhateverTheBlocks) {
    const char* const words[] = {"heron", "HERON", "reed", "marsh", "he", "ron", "  ", "\t", "her"};
    const char* const ends[] = {"\r\n", "\r", "\n", "\r\n\r\n", ""};
    unsigned state = 7;
    auto next = [&](unsigned n) { return ((state = state * 1103515245 + 12345) >> 8) % n; };
    std::vector<std::string> texts;
    for (int c = 0; c < 4; ++c) {
        std::string text;
        while (text.size() < 200000) {
            text += words[next(9)];
            text += next(7) == 0 ? ends[next(5)] : " ";
            if (next(5000) == 0) text += std::string(300, 'x') + "heron";   // past what a line keeps
        }
        if (c == 2) text.insert(150000, "\x1A");
        texts.push_back(text);
    }
    std::vector<std::string> expected;
    for (int c = 0; c < 4; ++c) {
        struct TAll : TLineSink {
            std::vector<std::string> Lines;
            bool Line(std::string_view l) override { return Lines.emplace_back(l), true; }
        } all;
        TLineSplitter splitter(all);
        splitter.Feed(texts[c].data(), texts[c].size());
        splitter.Finish();
        for (std::size_t i = 0; i < all.Lines.size(); ++i)
            if (const std::size_t at = FindForward(all.Lines[i], "heron", false); at != std::string_view::npos)
                expected.push_back(std::to_string(c) + ":" + std::to_string(i) + ":" + std::to_string(at));
    }
    ASSERT_GT(expected.size(), 1000u);
    std::filesystem::remove(Dir / "GLIMWORT.004");
    for (bool compressed : {false, true}) {
        WriteChapters(texts, compressed);
        CompressedChapters = compressed;
        std::vector<std::string> found;
        for (const TBookHit& h : Search("heron", false).Hits)   // the first 1,000
            found.push_back(std::to_string(h.Chapter) + ":" + std::to_string(h.Line) + ":" + std::to_string(h.Col));
        EXPECT_EQ(found, std::vector<std::string>(expected.begin(), expected.begin() + found.size())) << compressed;
        EXPECT_EQ(found.size(), 1000u);
        const TBookSearch s = Search("heron", false);
        EXPECT_EQ(s.Hits.size() + s.More, expected.size()) << compressed;
        CompressedChapters = 0;
    }
}

TEST_F(BookSearchTest, ListsAThousandHitsAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "heron " + std::to_string(i) + "\r\n";
    Write("GLIMWORT.001", text);
    TBookSearch s = Search("heron", false);
    ASSERT_EQ(s.Hits.size(), 1000u);
    // Chapter 0 has one hit, chapter 1 has 1500, chapters 2 and 3 have one each: 1503 in all, of
    // which 503 are only counted.
    EXPECT_EQ(s.More, 1 + 1500 + 1 + 1 - 1000);
    EXPECT_EQ(s.Hits.back().Chapter, 1);
    // Chapter 0 takes the first place, so the thousandth is the 999th line of chapter 1, number
    // 998.
    EXPECT_EQ(s.Hits.back().Line, 998);
}

TEST_F(BookSearchTest, TheProgressReportCanStopTheSearchKeepingTheHitsSoFar) {
    // Returning false asks for the stop. That happens once the hits of chapters 0 and 2 are in, so
    // the one in chapter 3 is not listed.
    TBookSearch s = SearchBook("heron", false, [](const TBookSearch& s) { return s.Hits.size() < 2; });
    EXPECT_TRUE(s.Stopped);
    EXPECT_EQ(Places(s), (std::vector<std::string>{"0:1:4", "2:2:0"}));
}

// Chapters of every size, the big ones early, so that the workers finish
// out of turn, with the list's thousandth hit falling in a late chapter, in
// an early one, or past the book; a chapter that cannot be read (a
// directory of its name) is passed over in every thread count.
TEST_F(BookSearchTest, SeveralThreadsGiveTheOneThreadsHitsWhereverTheListFills) {
    unsigned state = 11;
    auto next = [&](unsigned n) { return ((state = state * 1103515245 + 12345) >> 8) % n; };
    // The four big chapters give about 50 hits each at 400, so the list never fills; about 500
    // each at 40, so it fills near the end of chapter 1; and over 6,000 each at 3, so chapter 0
    // fills it.
    for (const int every : {400, 40, 3}) {   // one line in every lines holds the text
        for (int c = 0; c < 60; ++c) {
            std::string text;
            // From chapter 4 on there are 0 to 599 lines, so a chapter may even be an empty file,
            // which still counts as present.
            const int lines = c < 4 ? 20000 : static_cast<int>(next(600));
            for (int l = 0; l < lines; ++l)
                text += (next(every) == 0 ? "the heron " : "a reed ") + std::to_string(l) + (l % 7 ? "\r\n" : "\r");
            Write("GLIMWORT." + std::string(c < 10 ? "00" : "0") + std::to_string(c), text);
        }
        fs::remove(Dir / "GLIMWORT.013");
        // The name exists but cannot be read as a file. Unlike a missing number it must not end
        // the book, hence 60 below and not 13.
        fs::create_directory(Dir / "GLIMWORT.013");
        const TBookSearch s = Search("HERON", false);
        EXPECT_EQ(s.Chapter, 60) << every;
        EXPECT_FALSE(s.Stopped);
        fs::remove(Dir / "GLIMWORT.013");
    }
}

// Stopped at any moment, the search by several threads keeps the one
// thread's hits up to the place it had reached, and no later ones.
TEST_F(BookSearchTest, AStopWithSeveralThreadsKeepsTheHitsBeforeWhereItStood) {
    for (int c = 0; c < 200; ++c) {
        std::string text;
        for (int l = 0; l < 3000; ++l) text += l % 500 == 7 ? "heron\r\n" : "reed and rush\r\n";
        Write("GLIMWORT." + std::string(c < 10 ? "00" : c < 100 ? "0" : "") + std::to_string(c), text);
    }
    const TBookSearch all = SearchBook("heron", false, Always, 1);
    ASSERT_EQ(all.Hits.size(), 1000u);
    // A run may end before its first report on a fast machine: tried again
    // until one has been stopped.
    int stopped = 0;
    for (int round = 0; round < 20 && stopped == 0; ++round) {
        for (int reports : {1, 2, 3}) {
            int left = reports;
            long shown = -1;   // the count the last report gave
            const TBookSearch s = SearchBook(
                "heron", false,
                [&](const TBookSearch& r) {
                    shown = r.Hits.size() + r.More;
                    return --left > 0;
                },
                8);
            if (!s.Stopped) continue;   // the search was done before the stop came
            ++stopped;
            const long kept = static_cast<long>(s.Hits.size()) + s.More;
            EXPECT_GE(kept, shown) << "a stop keeps at least what was reported";
            ASSERT_LE(s.Hits.size(), all.Hits.size());
            for (std::size_t i = 0; i < s.Hits.size(); ++i) ASSERT_EQ(Places(s)[i], Places(all)[i]) << i;
            for (const TBookHit& h : s.Hits) EXPECT_LE(h.Chapter, s.Chapter);
        }
    }
    EXPECT_GT(stopped, 0) << "no run was stopped";
}

}   // namespace

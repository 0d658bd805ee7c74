/*
 * Checks text search at three levels: matching within a line, the search keys of an open chapter
 * window, and a search through the chapters of a book with its list of hits. The matcher and the
 * book search are each held against a plainer reference, one comparing place by place, the other
 * splitting whole texts into lines and calling FindForward on each. Window tests queue the
 * dialog's keys before sending the command, because the dialog reads them within HandleEvent. Book
 * tests write numbered chapter files, call SearchBook with a progress callback and compare the
 * hits. The globals FindData and CompressedChapters steer the search.
 */
#include <gtest/gtest.h>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include "book/bookglobals.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/booksearch.h"
#include "book/textlines.h"
#include "book/patchblock.h"
#include "platform/dcl/dcl.h"
#include "book/find.h"
#include "book/foundlist.h"
#include "platform/tv/scrollbar.h"
#include "book/textsearch.h"
#include "platform/pc/video.h"
#include "platform/tv/system/event.h"
#include "tests/book/bookfixture.h"
#include "tests/tv/rows.h"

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
    // The table below keeps only pointers from c_str(), so these strings must be declared before
    // it and outlive it. The text fills columns 1 to 255 of a 257-character line.
    const std::string longText(255, 'q');
    const std::string longLine = "x" + longText + "x";
    // Letters above ASCII are code page 437 bytes, and folding must pair them as it does A and a:
    // \x80 with \x87, for instance. The start column is where looking begins: with places 0, 3 and
    // 6 in "ab ab ab", a start of 1 gives 3.
    const Case cases[] = {
        {"The keeper's log", "keeper", false, 0, 4},
        {"The keeper's log", "KEEPER", false, 0, 4},
        {"The keeper's log", "KEEPER", true, 0, npos},
        {"The keeper's log", "the", false, 0, 0},          // at the start of a line
        {"The keeper's log", "LOG", false, 0, 13},         // at its end
        {"The keeper's log", "log.", false, 0, npos},      // never past it
        {"ab ab ab", "ab", false, 1, 3},                   // from a column on
        {"a.b*c", ".b*", false, 0, 1},                     // no patterns
        {"anything", "", false, 0, npos},                  // an empty text is never found
        {"", "a", false, 0, npos},
        {"\x80\x9A\x90\x8E\x8F\x92\x99\xA5", "\x87\x81\x82\x84\x86\x91\x94\xA4", false, 0, 0},  // Ç Ü É Ä Å Æ Ö Ñ
        {"\x87\x81\x82\x84\x86\x91\x94\xA4", "\x80\x9A\x90\x8E\x8F\x92\x99\xA5", false, 0, 0},
        {"caf\x82", "CAF\x90", false, 0, 0},               // café / CAFÉ
        {"caf\x82", "CAF\x90", true, 0, npos},
        {"\xE1", "\xE1", false, 0, 0},                     // ß has no capital: itself
        {longLine.c_str(), longText.c_str(), false, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindForward(c.line, c.text, c.matchCase, c.from), c.forward) << c.line << " / " << c.text;
    EXPECT_EQ(FindBackward("ab ab ab", "AB", false), 6u);
    // The last argument is an upper bound that the match must start before: 6 rules out place 6
    // and leaves 3, and 0 leaves nothing. Without it the last place, 6, is found.
    EXPECT_EQ(FindBackward("ab ab ab", "ab", false, 6), 3u);
    EXPECT_EQ(FindBackward("ab ab ab", "ab", false, 0), npos);
    EXPECT_EQ(FindBackward("ab", "", false), npos);
    EXPECT_EQ(FoldCase('Q'), 'q');
    // '[' comes right after 'Z' in ASCII, so a folding range one too long would change it.
    EXPECT_EQ(FoldCase('['), '[');
}

// The matcher looks at sixteen places a step: the text at every place of
// lines short and long, among near misses (the text with one character
// wrong, in mixed case), must be found where comparing every place finds it.
TEST(TextSearch, SameAsComparingEveryPlace) {
    // The reference: try each place from the start column on, comparing characters raw or folded.
    // The length test in the loop also covers a start past the end of the line, and an empty text
    // never enters the loop.
    auto plain = [](std::string_view line, std::string_view text, bool matchCase, std::size_t from) {
        auto key = [&](char c) { return matchCase ? static_cast<uint8_t>(c) : FoldCase(static_cast<uint8_t>(c)); };
        for (std::size_t at = from; !text.empty() && at + text.size() <= line.size(); ++at) {
            std::size_t i = 0;
            while (i < text.size() && key(line[at + i]) == key(text[i])) ++i;
            if (i == text.size()) return at;
        }
        return npos;
    };
    // Flipping bit 0x20 swaps the case of an ASCII letter. Every third position is touched,
    // shifted by offset: with offset 0, "glimmerwort" becomes "GliMmeRwoRt".
    auto mixed = [](std::string s, std::size_t offset) {   // ASCII letters in another case, now and then
        for (std::size_t i = 0; i < s.size(); ++i)
            if ((i + offset) % 3 == 0 && std::isalpha(static_cast<unsigned char>(s[i]))) s[i] ^= 0x20;
        return s;
    };
    const std::string texts[] = {"glimmerwort", "k", "KeePer", "caf\x82", "\x80\x9A", "zz", std::string(40, 'o') + "x"};
    std::size_t checked = 0;
    std::string wrong;
    for (const std::string& text : texts) {
        const std::size_t m = text.size();
        std::string miss = text;
        // "glimmerwort" becomes "glimm#rwort". None of the texts contains '#', so a whole near
        // miss never matches.
        miss[m / 2] = '#';
        for (bool matchCase : {false, true}) {
            const TTextMatcher matcher(text, matchCase);
            // Lengths up to 80 take the text across several sixteen-place steps and leave every
            // size of remainder, and the 41-character text is itself longer than two steps.
            for (std::size_t len = 0; len <= 80; ++len) {
                std::string filler;
                while (filler.size() < len) filler += mixed(miss, filler.size()) + " ";
                filler.resize(len);
                for (std::size_t place = 0; place <= len; ++place) {
                    std::string line = filler;
                    if (place + m <= len) line.replace(place, m, mixed(text, place));
                    // Start at the line's beginning, right on the inserted text, and just past its
                    // first character. With place equal to len the last start lies beyond the end
                    // of the line.
                    for (std::size_t from : {std::size_t{0}, place, place + 1}) {
                        ++checked;
                        // The expected result is computed, not taken from place, since the text
                        // can join its neighbours: "zz" put at 1 in "Z# Z#" gives "ZzzZ#", where
                        // the match without case is at 0.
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
    // Guards against loops that hardly ran: 7 texts, 2 case settings and 3,321 pairs of length and
    // place with 3 starts each make 139,482 checks.
    EXPECT_GT(checked, 50000u);
}

class ChapterFindTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        std::string text;
        for (int i = 0; i < 100; ++i) {
            std::string line = "line " + std::to_string(i);
            if (i == 40 || i == 60) line += " the Glimwort bed";
            if (i == 60) line += ", glimwort again";
            if (i == 5) line += " GLIMWORT seeds";
            text += line + "\r\n";
        }
        Write("GLIMWORT.001", text);
        OpenChapterWindow("GLIMWORT.001");
        ASSERT_NE(ChapterWindow, nullptr);
        FindData = TFindData{};
    }
    TChapterViewer& Viewer() { return *ChapterWindow->Viewer; }
    void Press(uint16_t key) {
        TEvent e = MakeKeyEvent(key);
        ChapterWindow->HandleEvent(e);
        EXPECT_EQ(e.What, evNothing);
    }
};

TEST_F(ChapterFindTest, SlashFindsBelowTheTopLineAndMarksTheText) {
    Type("glimwort");
    Key(kbEnter);
    Press('/');
    EXPECT_EQ(Viewer().Delta.Y, 5);
    EXPECT_EQ(Viewer().HitLine, 5);
    // Row of line 5 is the text's top row; "GLIMWORT" stands at column 7 of it.
    EXPECT_EQ(ScreenAt(1, 2, 22), "line 5 GLIMWORT seeds ");
    const uint8_t normal = static_cast<uint8_t>(Viewer().GetColor(1));
    const uint8_t selected = static_cast<uint8_t>(Viewer().GetColor(2));
    ASSERT_NE(normal, selected);
    for (int x = 0; x < 22; ++x)
        EXPECT_EQ(pc::CellAt(1 + x, 2).Attr, x >= 7 && x < 15 ? selected : normal) << x;
}

TEST_F(ChapterFindTest, NextAndPreviousWalkTheHitsAndWrapWithANote) {
    FindData.Text = "glimwort";
    struct Step {
        uint16_t key;
        int line;
        std::size_t col;
        const char* note;   // a box that must have shown, or ""
    };
    const Step steps[] = {
        {'n', 5, 7, ""},  {'n', 40, 12, ""}, {'n', 60, 12, ""}, {GetCtrlCode('L'), 60, 26, ""},
        {'n', 5, 7, "Search wrapped to the start of the"},
        {'N', 60, 26, "Search wrapped to the end of the"}, {'N', 60, 12, ""}, {'N', 40, 12, ""},
    };
    for (const Step& s : steps) {
        Driver.Shots.clear();
        // A note waits for its key within the Press that raises it, so the Enter must be queued
        // first.
        Key(kbEnter);   // closes a note, if one comes
        Press(s.key);
        EXPECT_EQ(Viewer().HitLine, s.line) << s.key;
        EXPECT_EQ(Viewer().HitCol, s.col) << s.key;
        EXPECT_TRUE(Viewer().HitLine >= Viewer().Delta.Y && Viewer().HitLine < Viewer().Delta.Y + 21);
        if (*s.note) EXPECT_TRUE(Showed(s.note)) << s.note;
        else EXPECT_TRUE(Driver.Shots.empty()) << "no box for line " << s.line;
    }
}

TEST_F(ChapterFindTest, MatchCaseAndAMissingTextLeaveTheViewWhereItWas) {
    FindData.Text = "GLIMWORT";
    FindData.Options = foMatchCase;
    Press('n');
    EXPECT_EQ(Viewer().HitLine, 5);
    FindData.Text = "no such words";
    Key(kbEnter);
    Press('n');
    EXPECT_TRUE(Showed("\"no such words\" was not found in")) << Driver.Shots.back();
    EXPECT_TRUE(Showed("GLIMWORT.001.")) << Driver.Shots.back();
    EXPECT_EQ(Viewer().Delta.Y, 5);
    // Nothing to look for: no box, no move.
    FindData.Text = "";
    Driver.Shots.clear();
    Press('N');
    EXPECT_TRUE(Driver.Shots.empty());
    EXPECT_EQ(Viewer().Delta.Y, 5);
}

TEST_F(ChapterFindTest, TheDialogAsItStands) {
    Key(kbEsc);
    Press('/');
    ASSERT_FALSE(Driver.Shots.empty());
    // The screen as it stood while the dialog waited, rows 7 to 15, columns 14 to 65.
    std::string rows;
    std::istringstream shot(Driver.Shots.front());
    std::string line;
    for (int y = 0; std::getline(shot, line); ++y) {
        if (y < 7 || y > 15) continue;
        for (int x = 14; x < 66; ++x) AppendUtf8(rows, Cp437ToUnicode(static_cast<uint8_t>(line[x])));
        rows += '\n';
    }
    EXPECT_EQ(rows,
              "╔═[■]══════════════════ Find ══════════════════════╗\n"
              "║                                                  ║\n"
              "║  Text to find                                    ║\n"
              "║                                             ▐↓▌  ║\n"
              "║                                                  ║\n"
              "║   [ ] Match case                                 ║\n"
              "║   [ ] Whole book                                 ║\n"
              "║                                                  ║\n"
              "║                OK    ▄    Cancel  ▄              ║\n");
}

TEST_F(ChapterFindTest, CancelSearchesNothing) {
    Type("line 9");
    Key(kbEsc);
    Press(GetCtrlCode('F'));
    EXPECT_EQ(Viewer().Delta.Y, 0);
    EXPECT_EQ(Viewer().HitLine, -1);
}

}  // namespace

namespace {

class BookFindTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        Write("GLIMWORT.000", "Title\r\nthe heron book\r\n");
        Write("GLIMWORT.001", "nothing here\r\n");
        Write("GLIMWORT.002", "one\r\ntwo\r\nHERON at dawn, heron at dusk\r\n");
        Write("GLIMWORT.003", "a grey Heron\r\n");
        Write("GLIMWORT.004", "none\r\n");
        Write("GLIMWORT.006", "heron past the gap\r\n");   // after the first missing number
        FindData = TFindData{};
    }
    // Writes a hit as "chapter:line:col", all counted from 0: "2:2:0" is the start of the third
    // line of chapter 2.
    static std::vector<std::string> Places(const TBookSearch& s) {
        std::vector<std::string> v;
        for (const TBookHit& h : s.Hits)
            v.push_back(std::to_string(h.Chapter) + ":" + std::to_string(h.Line) + ":" + std::to_string(h.Col));
        return v;
    }
    // SearchBook goes on as long as its callback returns true.
    static bool Always(const TBookSearch&) { return true; }
};

TEST_F(BookFindTest, EveryChapterUpToTheFirstMissingOneInOrder) {
    TBookSearch s = SearchBook("heron", false, Always);
    // Chapter 2 names the heron twice on one line yet gives one hit, at its first place. The
    // search ends at number 5, the first without a file, so chapter 6 is not reached.
    EXPECT_EQ(Places(s), (std::vector<std::string>{"0:1:4", "2:2:0", "3:0:7"}));
    EXPECT_EQ(s.Hits[1].Text, "HERON at dawn, heron at dusk");
    EXPECT_EQ(s.More, 0);
    EXPECT_EQ(s.Chapter, 5);
    EXPECT_FALSE(s.Stopped);
    EXPECT_EQ(Places(SearchBook("Heron", true, Always)), (std::vector<std::string>{"3:0:7"}));
    EXPECT_TRUE(SearchBook("", false, Always).Hits.empty());
}

TEST_F(BookFindTest, ACompressedBookGivesTheSameHitsAndLeavesTheWorkFileAlone) {
    const std::vector<std::string> plain = Places(SearchBook("heron", false, Always));
    for (const char* name : {"GLIMWORT.000", "GLIMWORT.001", "GLIMWORT.002", "GLIMWORT.003", "GLIMWORT.004"}) {
        std::ifstream in(Dir / name, std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string packed;
        ASSERT_EQ(dcl::Implode(text, dcl::dcAscii, 4096, packed), dcl::dcOk);
        Write(name, packed);
    }
    Write("READER.WRK", "the window's chapter");
    CompressedChapters = 1;
    const TBookSearch s = SearchBook("heron", false, Always);
    // Set back before the checks, as this global would carry over into later tests.
    CompressedChapters = 0;
    EXPECT_EQ(Places(s), plain);
    std::ifstream work(Dir / "READER.WRK", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(work)), std::istreambuf_iterator<char>()),
              "the window's chapter");
}

// The hits of a book whatever its blocks look like: text made of words,
// the text among them, every kind of line end, lines past 255 characters
// and a Ctrl-Z, searched plain and compressed, against each line of the
// text rules searched on its own.
TEST_F(BookFindTest, SameHitsAsLineByLineWhateverTheBlocks) {
    const char* const words[] = {"heron", "HERON", "reed", "marsh", "he", "ron", "  ", "\t", "her"};
    const char* const ends[] = {"\r\n", "\r", "\n", "\r\n\r\n", ""};
    unsigned state = 7;
    // A fixed seed gives the same texts in every run. The unsigned product wraps by definition,
    // and the shift drops the low bits, which repeat quickly in such a generator.
    auto next = [&](unsigned n) { return ((state = state * 1103515245 + 12345) >> 8) % n; };
    std::vector<std::string> texts;
    for (int c = 0; c < 4; ++c) {
        std::string text;
        while (text.size() < 200000) {
            text += words[next(9)];
            // About one word in seven is followed by an entry of ends. The empty one joins two
            // words, so "he" and "ron" can make a further heron.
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
        // The text may stop without a line end, so Finish comes before Lines is read.
        splitter.Finish();
        for (std::size_t i = 0; i < all.Lines.size(); ++i)
            if (const std::size_t at = FindForward(all.Lines[i], "heron", false); at != std::string_view::npos)
                expected.push_back(std::to_string(c) + ":" + std::to_string(i) + ":" + std::to_string(at));
    }
    // There must be more matches than the 1,000 listed, or the cap and the count of the rest would
    // go untested.
    ASSERT_GT(expected.size(), 1000u);
    // Makes 4 the first missing number. That file is plain and would otherwise be searched in the
    // compressed round as well.
    std::filesystem::remove(Dir / "GLIMWORT.004");
    for (bool compressed : {false, true}) {
        for (int c = 0; c < 4; ++c) {
            std::string bytes = texts[c];
            if (compressed) {
                ASSERT_EQ(dcl::Implode(texts[c], dcl::dcAscii, 4096, bytes), dcl::dcOk);
            }
            Write("GLIMWORT.00" + std::to_string(c), bytes);
        }
        CompressedChapters = compressed;
        std::vector<std::string> found;
        // Looping over a member of the returned result keeps that whole result alive until the
        // loop ends.
        for (const TBookHit& h : SearchBook("heron", false, Always).Hits)   // the first 1,000
            found.push_back(std::to_string(h.Chapter) + ":" + std::to_string(h.Line) + ":" + std::to_string(h.Col));
        EXPECT_EQ(found, std::vector<std::string>(expected.begin(), expected.begin() + found.size())) << compressed;
        // The comparison above takes only as many expected hits as were found, so it would pass on
        // an empty result; this one pins the number.
        EXPECT_EQ(found.size(), 1000u);
        const TBookSearch s = SearchBook("heron", false, Always);
        EXPECT_EQ(s.Hits.size() + s.More, expected.size()) << compressed;
        CompressedChapters = 0;
    }
}

TEST_F(BookFindTest, ListsAThousandHitsAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "heron " + std::to_string(i) + "\r\n";
    Write("GLIMWORT.001", text);
    TBookSearch s = SearchBook("heron", false, Always);
    ASSERT_EQ(s.Hits.size(), 1000u);
    EXPECT_EQ(s.More, 1 + 1500 + 1 + 1 - 1000);
    EXPECT_EQ(s.Hits.back().Chapter, 1);
    EXPECT_EQ(s.Hits.back().Line, 998);
    TScrollBar bar(TRect(0, 0, 1, 10));
    TFoundList list(TRect(0, 0, 40, 10), &bar, s.Hits, s.More);
    EXPECT_EQ(list.Range, 1001);
    EXPECT_EQ(list.GetText(0, 40), "Chapter 0, line 2: the heron book");
    EXPECT_EQ(list.GetText(1000, 40), "503 more hits not listed");
    list.FocusItem(1000);
    EXPECT_EQ(list.FocusedHit(), nullptr);
}

TEST_F(BookFindTest, ARowShowsTheMatchEvenFarIntoALongLine) {
    std::vector<TBookHit> hits{{7, 41, 200, std::string(200, '.') + "heron" + std::string(50, '.')}};
    TScrollBar bar(TRect(0, 0, 1, 10));
    TFoundList list(TRect(0, 0, 40, 10), &bar, hits, 0);
    const std::string row = list.GetText(0, 40);
    EXPECT_EQ(row.size(), 40u);
    EXPECT_EQ(row.rfind("Chapter 7, line 42: ", 0), 0u);
    EXPECT_NE(row.find("heron"), std::string::npos) << row;
}

TEST_F(BookFindTest, TheProgressReportCanStopTheSearchKeepingTheHitsSoFar) {
    // Returning false once two hits are in ends the search before chapter 3 adds "3:0:7".
    TBookSearch s = SearchBook("heron", false, [](const TBookSearch& s) { return s.Hits.size() < 2; });
    EXPECT_TRUE(s.Stopped);
    EXPECT_EQ(Places(s), (std::vector<std::string>{"0:1:4", "2:2:0"}));
}

TEST_F(BookFindTest, TheChosenHitOpensItsChapterAtItsLine) {
    OpenChapterWindow("GLIMWORT.000");
    ASSERT_NE(ChapterWindow, nullptr);
    // Everything up to the last Enter is queued ahead, because '/' runs the dialog, the search and
    // the list before HandleEvent returns.
    Type("heron");
    Key(kbTab);      // to the check boxes
    Key(kbDown);     // "Whole book"
    Key(' ');
    Key(kbEnter);    // ends the Find dialog
    Key(kbDown);     // the second hit in "Found in the book"
    Key(kbEnter);
    TEvent e = MakeKeyEvent('/');
    ChapterWindow->HandleEvent(e);
    EXPECT_EQ(CurrentChapter, 2);
    EXPECT_EQ(PreviousChapter, 0);
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(ChapterWindow->Title, "GLIMWORT.002");
    EXPECT_EQ(ChapterWindow->Viewer->HitLine, 2);
    EXPECT_EQ(ChapterWindow->Viewer->HitCol, 0u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.002", "GLIMWORT.000"}));
}

}  // namespace

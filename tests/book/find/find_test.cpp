// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/bookglobals.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/find/find.h"
#include "book/find/foundlist.h"
#include "platform/pc/video.h"
#include "platform/tv/system/drawbuf.h"
#include "platform/tv/windows/scrollbar.h"
#include "platform/tv/system/event.h"
#include "tests/book/bookfixture.h"

namespace {

class ChapterFindTest : public BookTest {
protected:
    void SetUp() override {
        Saved.Keep(FindData);
        BookTest::SetUp();
        PlugFindKeys();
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
    for (int x = 0; x < 22; ++x) EXPECT_EQ(pc::CellAt(1 + x, 2).Attr, x >= 7 && x < 15 ? selected : normal) << x;
}

// In a UTF-8 chapter by characters: a case that folds to more letters, a
// decomposed accent against a composed one, and the hit marked on its own
// columns.
TEST_F(ChapterFindTest, AUtf8ChapterIsSearchedByCharacters) {
    CloseChapterWindow();
    std::string text = "\xEF\xBB\xBF";
    for (int i = 0; i < 30; ++i)
        text += i == 3   ? "Die STRASSE\r\n"
                : i == 7 ? "\u4E2D \u0421\u043B\u043E\u0432\u043E, \u0441\u043B\u043E\u0432\u043E\r\n"
                : i == 9 ? "un caf\u00E9\r\n"
                         : "line " + std::to_string(i) + "\r\n";
    Write("GLIMWORT.002", text);
    OpenChapterWindow("GLIMWORT.002");
    ASSERT_NE(ChapterWindow, nullptr);
    const struct {
        const char* Text;
        int Line;
        std::size_t Col, Length;
    } cases[] = {{"Stra\u00DFe", 3, 4, 7}, {"\u0441\u043B\u043E\u0432\u043E", 7, 4, 10}, {"CAFE\u0301", 9, 3, 5}};
    for (const auto& c : cases) {
        FindData.Text = c.Text;
        Viewer().HitLine = -1;
        Viewer().ScrollTo(0, 0);
        FindInChapter(Viewer(), false);
        EXPECT_EQ(Viewer().HitLine, c.Line) << c.Text;
        EXPECT_EQ(Viewer().HitCol, c.Col) << c.Text;
        EXPECT_EQ(Viewer().HitLength, c.Length) << c.Text;
    }
    // "Слово" on screen: the CJK character and a blank take the three columns before it.
    FindData.Text = "\u0421\u041B\u041E\u0412\u041E";
    Viewer().HitLine = -1;
    Viewer().ScrollTo(0, 0);
    FindInChapter(Viewer(), false);
    ChapterWindow->DrawView();
    const uint8_t selected = static_cast<uint8_t>(Viewer().GetColor(2));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(pc::CellAt(1 + x, 2).Attr == selected, x >= 3 && x < 8) << x;
    FindInChapter(Viewer(), false);
    EXPECT_EQ(Viewer().HitCol, 16u);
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
        {'n', 5, 7, ""},
        {'n', 40, 12, ""},
        {'n', 60, 12, ""},
        {GetCtrlCode('L'), 60, 26, ""},
        {'n', 5, 7, "Search wrapped to the start of the"},
        {'N', 60, 26, "Search wrapped to the end of the"},
        {'N', 60, 12, ""},
        {'N', 40, 12, ""},
    };
    for (const Step& s : steps) {
        Driver.Shots.clear();
        Key(kbEnter);   // closes a note, if one comes
        Press(s.key);
        EXPECT_EQ(Viewer().HitLine, s.line) << s.key;
        EXPECT_EQ(Viewer().HitCol, s.col) << s.key;
        EXPECT_TRUE(Viewer().HitLine >= Viewer().Delta.Y && Viewer().HitLine < Viewer().Delta.Y + 21);
        if (*s.note) EXPECT_TRUE(Showed(s.note)) << s.note;
        else EXPECT_TRUE(Driver.Shots.empty()) << "no box for line " << s.line;
    }
}

// Line 40 at the top (row 2) holds the current hit, line 60 (row 22) two
// more: all three marked, the current one in the selected colour, the
// others in the hit colour, until they leave the view or the next find.
TEST_F(ChapterFindTest, EveryHitOnScreenIsMarkedTheCurrentOneApart) {
    FindData.Text = "glimwort";
    Press('n');
    Press('n');
    ASSERT_EQ(Viewer().Delta.Y, 40);
    const auto normal = static_cast<uint8_t>(Viewer().GetColor(1));
    const auto selected = static_cast<uint8_t>(Viewer().GetColor(2));
    const auto marked = static_cast<uint8_t>(Viewer().GetColor(3));
    ASSERT_TRUE(marked != normal && marked != selected);
    // Each text row's attributes from column 1, as a string: '.' normal, 'S' selected, 'M' marked.
    const auto attrs = [&](int row) {
        std::string s;
        for (int x = 1; x <= 36; ++x) {
            const uint8_t a = pc::CellAt(x, row).Attr;
            s += a == selected ? 'S' : a == marked ? 'M' : a == normal ? '.' : '?';
        }
        return s;
    };
    EXPECT_EQ(attrs(2), "............SSSSSSSS................");
    EXPECT_EQ(attrs(22), "............MMMMMMMM......MMMMMMMM..");
    EXPECT_EQ(attrs(12), std::string(36, '.'));
    // A line down: the marks move with their line.
    Press(kbDown);
    EXPECT_EQ(attrs(21), "............MMMMMMMM......MMMMMMMM..");
    // Scrolled past them, they go, and do not come back with the line.
    Viewer().ScrollTo(0, 61);
    Viewer().ScrollTo(0, 45);
    EXPECT_TRUE(Viewer().Marks.empty());
    EXPECT_EQ(attrs(17), std::string(36, '.'));
    // The next find marks what its screen shows.
    Press('N');
    EXPECT_EQ(Viewer().Delta.Y, 40);
    EXPECT_EQ(Viewer().Marks.size(), 2u);
    // Another find starts: its text is not on screen, so no marks stay.
    FindData.Text = "line 99";
    Press('n');
    EXPECT_EQ(Viewer().HitLine, 99);
    EXPECT_TRUE(Viewer().Marks.empty());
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
    EXPECT_EQ(FirstShotRows(7, 15, 14, 65),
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

class FoundListTest : public BookTest {
protected:
    void SetUp() override {
        Saved.Keep(FindData);
        BookTest::SetUp();
        PlugFindKeys();
        Write("GLIMWORT.000", "Title\r\nthe heron book\r\n");
        Write("GLIMWORT.001", "nothing here\r\n");
        Write("GLIMWORT.002", "one\r\ntwo\r\nHERON at dawn, heron at dusk\r\n");
        FindData = TFindData{};
    }
};

TEST_F(FoundListTest, ListsAThousandHitsAndARowForTheRest) {
    std::vector<TBookHit> hits(1000, TBookHit{0, 1, 4, "the heron book"});
    TScrollBar bar(TRect(0, 0, 1, 10));
    // Rows 0 to 999 are hits and row 1000 tells of the 503 left out, hence a Range of 1001. The
    // extra row has no hit behind it, so FocusedHit gives null there. Lines are stored from 0 and
    // shown from 1.
    TFoundList list(TRect(0, 0, 40, 10), &bar, hits, 503);
    EXPECT_EQ(list.Range, 1001);
    EXPECT_EQ(list.GetText(0, 40), "Chapter 0, line 2: the heron book");
    EXPECT_EQ(list.GetText(1000, 40), "503 more hits not listed");
    list.FocusItem(1000);
    EXPECT_EQ(list.FocusedHit(), nullptr);
}

TEST(Excerpt, KeepsTheMatchInViewWithDotsWhereTheLineIsCut) {
    const std::string abc = "abcdefghijklmnopqrstuvwxyz0123456789";
    struct TCase {
        const char* Name;
        std::string Line;
        std::size_t Col, Room;
        const char* Want;
        bool Utf8 = false;
    } cases[] = {
        {"fits", abc, 23, 36, "abcdefghijklmnopqrstuvwxyz0123456789"},
        {"middle", abc, 23, 15, "...vwxyz0123..."},
        {"near the end", abc, 33, 15, "...yz0123456789"},
        {"near the start", abc, 1, 15, "abcdefghijkl..."},
        {"tabs are one column each", "\t\tsee the file here", 10, 12, "... file ..."},
        {"no room for dots", abc, 23, 5, "xyz01"},
        // UTF-8 by columns: two bytes a letter, two columns a CJK character.
        {"Cyrillic fits", "лодка", 2, 5, "лодка", true},
        {"Cyrillic middle", "абвгдежзийклмнопрстуфхцчшщъыьэюя", 36, 15, "...рстуфхцчш...", true},
        {"wide, cut between characters", "一二三四五六七八九十百千万亿兆京垓秭穰沟", 30, 15, "...十百千万...", true},
        {"UTF-8, no room for dots", "абвгдежзийклмнопрстуфхцчшщъыьэюя", 36, 4, "туфх", true},
    };
    for (const TCase& c : cases) EXPECT_EQ(Excerpt(c.Line, c.Col, c.Room, c.Utf8), c.Want) << c.Name;
}

// The list asks each row for up to 255 characters; what it returns must fit
// the row it shows, the match in it.
TEST_F(FoundListTest, ARowShowsTheMatchEvenFarIntoALongLine) {
    std::string line = std::string(70, '.') + "heron" + std::string(150, '.');
    std::vector<TBookHit> hits{{7, 41, 70, line}, {7, 42, 200, std::string(200, '-') + "heron" + "--"}};
    TScrollBar bar(TRect(0, 0, 1, 14));
    TFoundList list(TRect(2, 2, 73, 16), &bar, hits, 0);   // as "Found in the book" holds it
    for (int item : {0, 1}) {
        const std::string row = list.GetText(item, 255);
        EXPECT_EQ(row.size(), 70u) << row;
        EXPECT_EQ(row.rfind("Chapter 7, line " + std::to_string(42 + item) + ": ...", 0), 0u) << row;
        EXPECT_NE(row.find("heron"), std::string::npos) << row;
    }
}

// A UTF-8 chapter's row is UTF-8 for the list, fitted to the row's columns.
TEST_F(FoundListTest, AUtf8LineIsShownAsUtf8WithinItsRow) {
    std::string line;
    for (int i = 0; i < 40; ++i) line += "цапля ";
    const std::size_t col = line.size() / 2;
    std::vector<TBookHit> hits{{3, 9, col, line + "журавль", 10, true}, {3, 10, 0, "короткая строка", 6, true}};
    TScrollBar bar(TRect(0, 0, 1, 14));
    TFoundList list(TRect(2, 2, 73, 16), &bar, hits, 0);
    const std::string row = list.GetText(0, 255);
    ASSERT_TRUE(IsUtf8Str(row)) << row;
    EXPECT_EQ(StrColumns(row), 70) << row;
    EXPECT_EQ(Utf8Body(row).rfind("Chapter 3, line 10: ...", 0), 0u) << row;
    EXPECT_NE(Utf8Body(row).find("цапля"), std::string::npos) << row;
    EXPECT_EQ(Utf8Body(list.GetText(1, 255)), "Chapter 3, line 11: короткая строка");
}

TEST_F(FoundListTest, TheChosenHitOpensItsChapterAtItsLine) {
    OpenChapterWindow("GLIMWORT.000");
    ASSERT_NE(ChapterWindow, nullptr);
    Type("heron");
    Key(kbTab);   // to the check boxes
    Key(kbDown);   // "Whole book"
    Key(' ');
    Key(kbEnter);   // ends the Find dialog
    Key(kbDown);   // the second hit in "Found in the book"
    Key(kbEnter);
    TEvent e = MakeKeyEvent('/');
    ChapterWindow->HandleEvent(e);
    EXPECT_EQ(BookState.CurrentChapter, 2);
    EXPECT_EQ(BookState.PreviousChapter, 0);
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(ChapterWindow->Title, "GLIMWORT.002");
    EXPECT_EQ(ChapterWindow->Viewer->HitLine, 2);
    EXPECT_EQ(ChapterWindow->Viewer->HitCol, 0u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.002", "GLIMWORT.000"}));
}

}   // namespace

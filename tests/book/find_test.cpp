#include <gtest/gtest.h>
#include <string>
#include "book/bookglobals.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/find.h"
#include "book/textsearch.h"
#include "platform/pc/video.h"
#include "platform/tv/event.h"
#include "tests/book/bookfixture.h"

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
    EXPECT_EQ(FindBackward("ab ab ab", "ab", false, 6), 3u);
    EXPECT_EQ(FindBackward("ab ab ab", "ab", false, 0), npos);
    EXPECT_EQ(FindBackward("ab", "", false), npos);
    EXPECT_EQ(FoldCase('Q'), 'q');
    EXPECT_EQ(FoldCase('['), '[');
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

TEST_F(ChapterFindTest, CancelSearchesNothing) {
    Type("line 9");
    Key(kbEsc);
    Press(GetCtrlCode('F'));
    EXPECT_EQ(Viewer().Delta.Y, 0);
    EXPECT_EQ(Viewer().HitLine, -1);
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <filesystem>
#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/text/linecollection.h"
#include "platform/dos/dos.h"
#include "platform/pc/video.h"
#include "platform/text/cp437.h"
#include "platform/text/unicode.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/memory.h"
#include "platform/tv/windows/scrollbar.h"
#include "tests/book/bookfixture.h"

namespace fs = std::filesystem;

namespace {

// On 80x25 the window fills rows 1 to 23; its text is rows 2 to 22 from column 1.
const int TextTop = 2, TextRows = 21, TextWidth = 78;

// Drives a chapter window with real files and key events and compares what ends up on the
// character screen, in the viewer's fields and in the scroll offsets of BookState. The tests share
// one path: a chapter is written to the test's directory, OpenChapterWindow reads it and sets the
// global ChapterWindow or leaves it null, then keys or viewer calls move the text and the drawn
// cells are read back. Since that global is dereferenced everywhere, tests check it for null
// first, and those that loop over several chapters close each window before the next. The last
// test brings its own driver and application, because it needs other screen sizes.
class ChapterWindowTest : public BookTest {
protected:
    // Looked up anew at each call, since a test may close one window and open another. It is null
    // without a window, so dereference it only after the check of ChapterWindow.
    TChapterViewer* Viewer() const { return ChapterWindow ? ChapterWindow->Viewer : nullptr; }
    std::string TopText(int n = 9) const { return ScreenAt(1, TextTop, n); }
    // Hands the event straight to the window, so the key works at once and the result can be read
    // on the next line. Key, in contrast, queues a key ahead for a box or dialog that waits for
    // input.
    void Press(uint16_t key) {
        TEvent e = MakeKeyEvent(key);
        ChapterWindow->HandleEvent(e);
    }
};

TEST_F(ChapterWindowTest, FillsTheDesktopWithBareTitleNoCloseIconNoShadow) {
    WriteNumbered("GLIMWORT.001", 50);
    OpenChapterWindow("/no/such/dir/GLIMWORT.001");   // read by its bare name from here
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(ChapterWindow->Title, "GLIMWORT.001");
    EXPECT_EQ(ChapterWindow->GetBounds(), DeskTop->GetExtent());
    EXPECT_EQ(ChapterWindow->Flags & wfClose, 0);
    EXPECT_EQ(ChapterWindow->Number, 0);
    EXPECT_FALSE(ChapterWindow->GetState(sfShadow));
    EXPECT_EQ(ChapterWindow->HelpCtx, hcNoContext);
    // Masked and compared with both bits, so the test fails if only one of the two options is set.
    EXPECT_EQ(ChapterWindow->Options & (ofTileable | ofFramed), ofTileable | ofFramed);
    // The right and bottom edges of a TRect lie outside it: 79 - 1 = 78 columns and 22 - 1 = 21
    // rows, which are TextWidth and TextRows. The bounds count from the window's corner, and the
    // window starts on screen row 1, so y = 1 here is screen row 2.
    EXPECT_EQ(Viewer()->GetBounds(), TRect(1, 1, 79, 22));
    EXPECT_EQ(Viewer()->HScrollBar, nullptr);
    ASSERT_NE(Viewer()->VScrollBar, nullptr);
    EXPECT_EQ(Viewer()->VScrollBar->GetBounds(), TRect(79, 1, 80, 22));
    // The bar's greatest value is the top line of the last full page, 50 - 21 = 29, not the last
    // line.
    EXPECT_EQ(Viewer()->VScrollBar->Max, 50 - TextRows);
    EXPECT_EQ(Viewer()->Limit, (TPoint{9, 50}));
    EXPECT_EQ(Viewer()->SourceName, "GLIMWORT.001");
    EXPECT_EQ(TopText(), "line 0001");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.001"}));
}

// The bottom frame row (23) shows the place left of the resize corner, in
// the frame's colour; a zoomed-out, passive window shows it too.
TEST_F(ChapterWindowTest, TheFrameShowsThePlaceInTheChapter) {
    // Top counts from 0 and the shown place from 1, so top 40 reads 41/2000. End appears at the
    // last possible top line, 2000 - 21 = 1979, or 22 - 21 = 1. A chapter that fits the window is
    // at both ends at once, and there Top wins.
    struct TCase {
        int Lines, Top;
        const char* Place;
    } cases[] = {
        {2000, 0, " Top "},    {2000, 40, " 41/2000 "}, {2000, 1978, " 1979/2000 "},
        {2000, 1979, " End "}, {10, 0, " Top "},        {0, 0, " Top "},
        {22, 1, " End "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Lines) + " lines, top " + std::to_string(c.Top));
        WriteNumbered("GLIMWORT.001", c.Lines);
        OpenChapterWindow("GLIMWORT.001");
        ASSERT_NE(ChapterWindow, nullptr);
        Viewer()->ScrollTo(0, c.Top);
        // The place ends at column 77, and two frame characters follow in columns 78 and 79. For "
        // Top " the width is 5, so seven cells are read from column 73 on.
        const int width = static_cast<int>(std::string(c.Place).size());
        EXPECT_EQ(ScreenAt(78 - width, 23, width + 2), std::string(c.Place) + "\xC4\xD9");
        EXPECT_EQ(pc::CellAt(78 - width, 23).Attr, pc::CellAt(10, 23).Attr) << "the frame's colour";
        // The left part of the bottom row keeps its double line, while the resize corner on the
        // right is drawn with single-line characters.
        EXPECT_EQ(ScreenAt(0, 23, 4), "\xC8\xCD\xCD\xCD");
        CloseChapterWindow();
    }
}

TEST_F(ChapterWindowTest, BytesAreDrawnAsTheyStandInTheTextColour) {
    // The length is given because the third byte is NUL, which would otherwise end the string
    // there.
    const std::string line("\t\x01\x00\xB3\xDA~x\x1B", 8);
    Write("GLIMWORT.001", line + "\r\nsecond\r\n");
    OpenChapterWindow("GLIMWORT.001");
    ASSERT_NE(ChapterWindow, nullptr);
    uint8_t normal = static_cast<uint8_t>(Viewer()->GetColor(1));
    // One cell for each byte: the tab is not expanded and the NUL does not end the line. The cast
    // matters where char is signed, as 0xB3 would otherwise compare as a negative number.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pc::CellAt(1 + i, TextTop).Char, static_cast<uint8_t>(line[i])) << i;
        EXPECT_EQ(pc::CellAt(1 + i, TextTop).Attr, normal) << i;
    }
    EXPECT_EQ(pc::CellAt(9, TextTop).Char, ' ');
    EXPECT_EQ(ScreenAt(1, TextTop + 1, 6), "second");
    // Rows past the last line are blanks in the same colour.
    EXPECT_EQ(ScreenAt(1, TextTop + 2, TextWidth), std::string(TextWidth, ' '));
    EXPECT_EQ(pc::CellAt(40, TextTop + TextRows - 1).Attr, normal);
}

TEST_F(ChapterWindowTest, EmptyTextsOpenWithNoLines) {
    // In the second text the 1A byte ends the chapter, so the line after it must not count. The
    // literal is split because the "af" of "after" would be read as further hex digits of the
    // escape.
    for (const char* text : {"",
                             "\x1A"
                             "after the end\r\n"}) {
        Write("GLIMWORT.001", text);
        OpenChapterWindow("GLIMWORT.001");
        ASSERT_NE(ChapterWindow, nullptr);
        EXPECT_EQ(Viewer()->Limit, (TPoint{0, 0}));
        EXPECT_EQ(Viewer()->VScrollBar->Max, 0);
        EXPECT_EQ(ScreenAt(1, TextTop, TextWidth), std::string(TextWidth, ' '));
        // With a bar maximum of 0 a page down has nowhere to go and must leave the offset at 0.
        Press(kbPgDn);
        EXPECT_EQ(Viewer()->Delta.Y, 0);
        CloseChapterWindow();
    }
}

TEST_F(ChapterWindowTest, RightAndLeftMoveALongLineByAColumn) {
    std::string longLine;
    // The alphabet repeats every 26 characters, so a shift by one or two columns changes every
    // cell and cannot pass unnoticed.
    for (int i = 0; i < 300; ++i) longLine += static_cast<char>('A' + i % 26);
    Write("GLIMWORT.001", longLine + "\r\nshort\r\n");
    OpenChapterWindow("GLIMWORT.001");
    ASSERT_NE(ChapterWindow, nullptr);
    // A line keeps at most 255 columns; the other 45 of these 300 are dropped when the chapter is
    // loaded.
    EXPECT_EQ(Viewer()->Limit.X, 255);
    EXPECT_EQ(Viewer()->Lines->LineAt(0), longLine.substr(0, 255));
    EXPECT_EQ(ScreenAt(1, TextTop, TextWidth), longLine.substr(0, TextWidth));
    Press(kbRight);
    Press(kbRight);
    EXPECT_EQ(ScreenAt(1, TextTop, TextWidth), longLine.substr(2, TextWidth));
    // The short line moves along with the long one: from column 2 on, "short" is "ort", and the
    // remaining 75 columns must be blanked.
    EXPECT_EQ(ScreenAt(1, TextTop + 1, TextWidth), "ort" + std::string(TextWidth - 3, ' '));
    EXPECT_EQ(BookState.BookmarkRecord.ScrollX, 2);
    Press(kbEnd);   // the last page, the column kept
    EXPECT_EQ(Viewer()->Delta.X, 2);
    Press(kbLeft);
    EXPECT_EQ(ScreenAt(1, TextTop, TextWidth), longLine.substr(1, TextWidth));
    Press(kbLeft);
    Press(kbLeft);
    EXPECT_EQ(Viewer()->Delta.X, 0) << "not past the first column";
    // More presses than there are positions: the offset stops at 255 - 78 = 177, and the presses
    // after that change nothing.
    for (int i = 0; i < 300; ++i) Press(kbRight);
    EXPECT_EQ(Viewer()->Delta.X, 255 - TextWidth) << "the longest line's end at the right edge";
    EXPECT_EQ(ScreenAt(1, TextTop, TextWidth), longLine.substr(255 - TextWidth, TextWidth));
}

TEST_F(ChapterWindowTest, LinesNoWiderThanTheWindowDoNotMoveSideways) {
    WriteNumbered("GLIMWORT.001", 30);
    OpenChapterWindow("GLIMWORT.001");
    ASSERT_NE(ChapterWindow, nullptr);
    Press(kbRight);
    EXPECT_EQ(Viewer()->Delta.X, 0);
    EXPECT_EQ(TopText(), "line 0001");
}

// A UTF-8 chapter file: the byte-order mark, then CR LF lines.
class Utf8ChapterTest : public ChapterWindowTest {
protected:
    // The mark stands once, before the first line, and makes the list treat the lines as UTF-8. A
    // failed ASSERT returns from this helper only, not from the test that called it.
    void Open(const std::vector<std::string>& lines) {
        std::string text(utext::ByteOrderMark);
        for (const std::string& l : lines) text += l + "\r\n";
        Write("GLIMWORT.001", text);
        OpenChapterWindow("GLIMWORT.001");
        ASSERT_NE(ChapterWindow, nullptr);
        ASSERT_TRUE(Viewer()->Lines->Utf8);
    }
    // Text row y of the window as text, "|" for a double-width character's second cell.
    static std::string Row(int y, int from = 0, int count = TextWidth) {
        std::string s;
        for (int x = 1 + from; x < 1 + from + count; ++x) {
            const TScreenCell& c = pc::CellAt(x, TextTop + y);
            // The trailing half is tested first, so a double-width character gives its bytes once
            // and then "|". The count is therefore one of cells, not of characters: "中|" takes
            // two. Cells without text bytes hold a code page 437 character, which is converted to
            // compare as UTF-8.
            if (c.Wide == cwTrail) s += "|";
            else if (c.IsText()) s += c.TextBytes();
            else AppendUtf8(s, Cp437ToUnicode(c.Char));
        }
        return s;
    }
};

TEST_F(Utf8ChapterTest, CharactersStandInTheirColumnsAndMoveByColumns) {
    // The third line is split into pieces because a "b", "c" or "d" right after a hex escape would
    // be taken as another digit of it.
    Open({"Глава 1. Слово", "中文と日本語",
          "a\xff"
          "b\x01"
          "c\xc2\x85"
          "d",
          "e\u0301t\u00e9"});
    EXPECT_EQ(Row(0, 0, 15), "Глава 1. Слово ");
    // Six double-width characters fill 12 columns, and the thirteenth cell is the blank after the
    // line.
    EXPECT_EQ(Row(1, 0, 13), "中|文|と|日|本|語| ");
    EXPECT_EQ(Row(2, 0, 8), "a\uFFFDb\u263Ac\uFFFDd ") << "invalid bytes and C1 as U+FFFD, C0 as its glyph";
    EXPECT_EQ(Row(3, 0, 4), "e\u0301t\u00e9 ") << "a letter and its mark in one cell";
    ChapterWindow->ChangeBounds(TRect(0, 0, 12, 23));   // 10 columns of text
    EXPECT_EQ(Viewer()->Size.X, 10);
    EXPECT_EQ(Row(1, 0, 10), "中|文|と|日|本|");
    Press(kbRight);
    EXPECT_EQ(Row(0, 0, 10), "лава 1. Сл");
    // The view now shows columns 1 to 10. 中 stands in columns 0 and 1 and 語 in 10 and 11, so one
    // half of each would be visible and a blank is drawn instead.
    EXPECT_EQ(Row(1, 0, 10), " 文|と|日|本| ") << "halves cut at either side are blanks";
    Press(kbRight);
    Press(kbRight);
    Press(kbRight);
    EXPECT_EQ(Viewer()->Delta.X, 4) << "the widest line, 14 columns, ends at the right side";
    EXPECT_EQ(Row(0, 0, 10), "а 1. Слово");
    EXPECT_EQ(Row(1, 0, 10), "と|日|本|語|  ");
    EXPECT_EQ(BookState.BookmarkRecord.ScrollX, 4);
    Press(kbLeft);
    EXPECT_EQ(Row(1, 0, 10), " と|日|本|語| ");
}

TEST_F(Utf8ChapterTest, TheHitIsMarkedOnItsOwnColumns) {
    Open({"中文 Слово и дело"});
    const uint8_t normal = static_cast<uint8_t>(Viewer()->GetColor(1)),
                  hit = static_cast<uint8_t>(Viewer()->GetColor(2));
    const std::string line = "中文 Слово и дело";
    // ShowHit takes a position and a length in bytes, not in columns. Here the hit starts at byte
    // 21 and is 8 bytes long, yet must colour only the four cells its letters take.
    const std::size_t at = line.find("дело");
    Viewer()->ShowHit(0, at, std::string("дело").size());
    // 中文 takes four columns, " Слово и " nine more: the hit is columns 13 to 16.
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(pc::CellAt(1 + x, TextTop).Attr, x >= 13 && x < 17 ? hit : normal) << "column " << x;
    ChapterWindow->ChangeBounds(TRect(0, 0, 12, 23));   // 10 columns of text
    for (int i = 0; i < 10; ++i) Press(kbRight);
    // The line is 17 columns wide, so ten presses stop at 17 - 10 = 7. The hit's first column, 13,
    // then stands at 13 - 7 = 6.
    EXPECT_EQ(Viewer()->Delta.X, 7);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pc::CellAt(1 + x, TextTop).Attr, x >= 6 ? hit : normal) << "moved with the text: column " << x;
}

TEST_F(ChapterWindowTest, AHitOutsideTheViewMovesTheTextSidewaysToIt) {
    std::string longLine(200, 'x');
    longLine += "needle" + std::string(40, 'y');
    Write("GLIMWORT.001", longLine + "\r\n");
    OpenChapterWindow("GLIMWORT.001");
    ASSERT_NE(ChapterWindow, nullptr);
    // The hit covers columns 200 to 205. The text moves only as far as needed to show its end: 206
    // - 78 = 128 becomes the first visible column.
    Viewer()->ShowHit(0, 200, 6);
    EXPECT_EQ(Viewer()->Delta.X, 206 - TextWidth) << "the hit at the right side";
    EXPECT_EQ(ScreenAt(1 + TextWidth - 6, TextTop, 6), "needle");
    Viewer()->ShowHit(0, 3, 2);
    EXPECT_EQ(Viewer()->Delta.X, 3) << "the hit at the left side";
    Viewer()->ShowHit(0, 10, 2);
    EXPECT_EQ(Viewer()->Delta.X, 3) << "a hit in view moves nothing";
}

TEST_F(Utf8ChapterTest, TheColumnComesBackFromTheBookmark) {
    Open({std::string(100, 'x') + "end"});
    // The record is filled in after opening, because each draw writes the current offsets into it
    // and would overwrite values set earlier. The line is 103 columns wide, so 25 is also the
    // greatest offset, 103 - 78.
    BookState.BookmarkRecord.ScrollX = 25;
    BookState.BookmarkRecord.ScrollY = 0;
    RestoreScrollPending = 1;
    Viewer()->DrawView();
    EXPECT_EQ(Viewer()->Delta.X, 25);
    EXPECT_EQ(Row(0, 75 - 0, 3), "end");
}

TEST_F(ChapterWindowTest, EveryDrawKeepsTheScrollOffsetsInTheRecord) {
    WriteNumbered("GLIMWORT.001", 100);
    OpenChapterWindow("GLIMWORT.001");
    ASSERT_NE(ChapterWindow, nullptr);
    Viewer()->ScrollTo(0, 40);
    EXPECT_EQ(TopText(), "line 0041");
    EXPECT_EQ(BookState.BookmarkRecord.ScrollY, 40);
    EXPECT_EQ(BookState.BookmarkRecord.ScrollX, 0);
    // The keys of the scroll bar move the text and the record with it.
    Press(kbDown);
    EXPECT_EQ(TopText(), "line 0042");
    Press(kbPgUp);
    // A page is one line less than the window holds, so one line stays in sight: 41 - 20 = 21.
    EXPECT_EQ(BookState.BookmarkRecord.ScrollY, 41 - (TextRows - 1));
    Press(kbCtrlPgDn);
    EXPECT_EQ(TopText(), "line 0080");
    Press(kbHome);
    EXPECT_EQ(TopText(), "line 0001");
    Press(kbEnd);
    EXPECT_EQ(BookState.BookmarkRecord.ScrollY, 100 - TextRows);
    Press(kbCtrlPgUp);
    EXPECT_EQ(BookState.BookmarkRecord.ScrollY, 0);
}

TEST_F(ChapterWindowTest, PendingRestoreScrollsOnceToTheStoredLine) {
    struct {
        int Lines;
        int16_t Stored;
        const char* Top;
    } cases[] = {
        {100, 40, "line 0041"},
        {30, 40, "line 0010"},   // the chapter got shorter: the last position the bar allows
        {100, -3, "line 0001"},
    };
    for (const auto& c : cases) {
        WriteNumbered("GLIMWORT.001", c.Lines);
        BookState.BookmarkRecord.ScrollY = c.Stored;
        RestoreScrollPending = 1;
        OpenChapterWindow("GLIMWORT.001");
        ASSERT_NE(ChapterWindow, nullptr);
        EXPECT_EQ(TopText(), c.Top) << c.Lines << " lines, stored " << c.Stored;
        EXPECT_EQ(RestoreScrollPending, 0);
        // Later draws do not go back.
        Viewer()->ScrollTo(0, 0);
        Viewer()->DrawView();
        EXPECT_EQ(TopText(), "line 0001");
        CloseChapterWindow();
    }
}

TEST_F(ChapterWindowTest, RefusedWindowsLeaveTheDesktopAsItWas) {
    WriteNumbered("GLIMWORT.000", 5);
    fs::create_directory(Dir / "GLIMWORT.004");
    WriteNumbered("GLIMWORT.005", MaxChapterLines + 1);
    OpenChapterWindow("GLIMWORT.000");
    ASSERT_NE(ChapterWindow, nullptr);
    struct {
        const char* File;
        const char* Message;
    } cases[] = {
        {"GLIMWORT.009", "Cannot open file GLIMWORT.009."},
        {"GLIMWORT.004", "Cannot open file GLIMWORT.004."},
        {"", "Cannot open file ."},
        {"GLIMWORT.005", "GLIMWORT.005 is too long"},
    };
    for (const auto& c : cases) {
        Driver.Shots.clear();
        // The message box waits for a key inside OpenChapterWindow, so the Enter that closes it
        // must be queued first. Pending() at 0 afterwards shows that the box took it.
        Key(kbEnter);
        OpenChapterWindow(c.File);
        // A refused chapter leaves the global null although the earlier window is still on the
        // desktop, so the front chapter is checked through its title and its drawn text.
        EXPECT_EQ(ChapterWindow, nullptr) << c.File;
        EXPECT_EQ(Driver.Pending(), 0u) << c.File;
        EXPECT_TRUE(Showed(c.Message)) << c.Message;
        EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000"}));
        EXPECT_EQ(ScreenAt(1, TextTop, 9), "line 0001");
    }
}

TEST_F(ChapterWindowTest, TheLongestChapterTheListHoldsOpens) {
    WriteNumbered("GLIMWORT.001", MaxChapterLines);
    OpenChapterWindow("GLIMWORT.001");
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(Viewer()->Limit.Y, MaxChapterLines);
    Press(kbCtrlPgDn);
    EXPECT_EQ(BookState.BookmarkRecord.ScrollY, MaxChapterLines - TextRows);
    // The numbers are padded to four digits but not cut, so the last line has ten characters, not
    // nine.
    EXPECT_EQ(ScreenAt(1, TextTop + TextRows - 1, 10), "line 32767");
}

TEST_F(ChapterWindowTest, LowMemoryRefusesTheWholeChapterAndGivesTheMemoryBack) {
    WriteNumbered("GLIMWORT.001", 30000);
    int32_t before = MemAvail();
    // The limit less what was free is what is already in use; 300 KB are added to that. The 30000
    // lines need about 290,000 bytes for their characters alone, so the list runs out before the
    // chapter is complete.
    SetHeapLimit(HeapLimit() - before + 300 * 1024);   // 300 KB to spare
    OpenChapterWindow("GLIMWORT.001");
    EXPECT_EQ(ChapterWindow, nullptr);
    EXPECT_TRUE(Titles().empty());
    // Of the 300 KB at least 250 must be free again, which would fail if the lines read before the
    // refusal were kept.
    EXPECT_GT(MemAvail(), 250 * 1024);
}

}   // namespace

namespace {

// Any screen size works: on a desktop too small for the window's frame the
// chapter opens, draws what fits, scrolls and closes without harm.
TEST(ChapterWindowOnTinyScreens, OpensScrollsAndCloses) {
    TSavedState saved;
    // A failed ASSERT leaves the test in the middle of the loop, past the SetDriver(nullptr)
    // there. The function given to AtEnd covers that way out, so the global does not keep pointing
    // at a local driver.
    KeepBookState(saved).AtEnd([] { SetDriver(nullptr); });
    ASSERT_EQ(dos::ChDir(SAMPLE_BOOK_DIR), 0);
    for (auto [w, h] : {std::pair{10, 4}, {3, 3}, {1, 1}}) {
        THeadlessDriver driver(w, h);
        SetDriver(&driver);
        {
            // The inner block ends the application while its driver is still set and alive; only
            // then is the driver unset and destroyed.
            TApplication app;
            OpenChapterWindow("GLIMWORT.002");
            ASSERT_NE(ChapterWindow, nullptr) << w << "x" << h;
            for (uint16_t key : {kbPgDn, kbEnd, kbDown, kbHome}) {
                TEvent e = MakeKeyEvent(key);
                ChapterWindow->HandleEvent(e);
            }
            ChapterWindow->DrawView();
            EXPECT_GE(BookState.BookmarkRecord.ScrollY, 0);
            CloseChapterWindow();
        }
        SetDriver(nullptr);
    }
}

}   // namespace

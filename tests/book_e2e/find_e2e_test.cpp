// SPDX-License-Identifier: MIT
// Find in a chapter as a reader types it: "/", a word, Enter; n and N.
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include "tests/book_e2e/bookfixture.h"

namespace {

class FindRun : public BookRun {
protected:
    void SetUp() override {
        BookRun::SetUp();
        std::ofstream out(Dir / "GLIMWORT.001", std::ios::binary);
        for (int i = 1; i <= 300; ++i) {
            out << "line " << i;
            if (i == 70 || i == 150 || i == 260) out << " where the marsh heron waits";
            out << "\r\n";
        }
        out.close();
        Start();
        ASSERT_TRUE(SendAndWait(Key::F(9), "line 1")) << Term().ScreenText();
    }
    bool TopIs(const std::string& text) {
        Term().WaitFor([&] { return TextRow(TopRow).rfind(text, 0) == 0; }, 3000);
        return TextRow(TopRow).rfind(text, 0) == 0;
    }
};

TEST_F(FindRun, SlashScrollsToTheWordAndNextAndPreviousMoveBetweenHits) {
    ASSERT_TRUE(SendAndWait("/", "Text to find")) << Term().ScreenText();
    Term().SendText("HERON");
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(TopIs("line 70 where the marsh heron waits")) << Term().ScreenText();
    // The word is drawn in the selected-text colour, the rest of the line in the text colour.
    const int at = static_cast<int>(std::string("line 70 where the marsh ").size()) + 1;
    EXPECT_NE(Term().Cell(at, TopRow).PcAttr(), Term().Cell(at - 1, TopRow).PcAttr());
    EXPECT_EQ(Term().Cell(at + 4, TopRow).PcAttr(), Term().Cell(at, TopRow).PcAttr());
    EXPECT_EQ(Term().Cell(at + 5, TopRow).PcAttr(), Term().Cell(at - 1, TopRow).PcAttr());
    Term().Send("n");
    EXPECT_TRUE(TopIs("line 150 ")) << Term().ScreenText();
    Term().Send("n");
    EXPECT_TRUE(TopIs("line 260 ")) << Term().ScreenText();
    Term().Send("N");
    EXPECT_TRUE(TopIs("line 150 ")) << Term().ScreenText();
    Term().Send("N");
    EXPECT_TRUE(TopIs("line 70 ")) << Term().ScreenText();
    Term().Send("N");
    ASSERT_TRUE(Dismiss("Search wrapped to the end of the")) << Term().ScreenText();
    EXPECT_TRUE(TopIs("line 260 ")) << Term().ScreenText();
    Quit();
}

// Three hits on one screen: the current one in the selected text's colour
// (71h), the two others in the hit colour (2Fh), the text around in 1Eh;
// under NO_COLOR, reverse for the current one and bold for the others.
TEST_F(BookRun, EveryHitOnScreenIsMarkedInColourAndWithoutIt) {
    {
        std::ofstream out(Dir / "GLIMWORT.001", std::ios::binary);
        for (int i = 1; i <= 60; ++i) out << "line " << i << (i == 10 || i == 15 || i == 20 ? " heron" : "") << "\r\n";
    }
    for (bool colours : {true, false}) {
        SCOPED_TRACE(colours ? "colour" : "NO_COLOR");
        Start(colours ? std::vector<std::string>{} : std::vector<std::string>{"NO_COLOR=1"});
        ASSERT_TRUE(SendAndWait(Key::F(9), "line 1")) << Term().ScreenText();
        ASSERT_TRUE(SendAndWait("/", "Text to find")) << Term().ScreenText();
        Term().SendText("heron");
        Term().SendKey(TKey::Enter);
        ASSERT_TRUE(Term().WaitFor([&] { return TextRow(TopRow).rfind("line 10 heron", 0) == 0; }, 3000))
            << Term().ScreenText();
        Term().WaitQuiet(100, 2000);
        // Row, column of "heron" on screen (after the frame), and what it must be.
        const int col = 1 + 8;
        for (auto [row, current] : {std::pair{TopRow, true}, {TopRow + 5, false}, {TopRow + 10, false}}) {
            const TPtyCell hit = Term().Cell(col, row), before = Term().Cell(col - 1, row);
            if (colours) {
                EXPECT_EQ(hit.PcAttr(), current ? 0x71 : 0x2F) << row;
                EXPECT_EQ(before.PcAttr(), 0x1E) << row;
            } else {
                EXPECT_EQ(hit.Reverse, current) << row;
                EXPECT_EQ(hit.Bold, !current) << row;
                EXPECT_TRUE(!before.Reverse && !before.Bold) << row;
            }
            EXPECT_EQ(Term().Cell(col + 4, row).PcAttr(), hit.PcAttr()) << row;
        }
        Quit();
    }
}

TEST_F(FindRun, AnAbsentWordIsReportedAndTheViewStays) {
    Term().Send(Key::Ctrl('f'));
    ASSERT_TRUE(Term().WaitForScreen("Text to find", 3000)) << Term().ScreenText();
    Term().SendText("bittern");
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Dismiss("\"bittern\" was not found in")) << Term().ScreenText();
    EXPECT_TRUE(TopIs("line 1")) << Term().ScreenText();
    Quit();
}

// A book of five chapters: the word stands in chapters 1, 3 and 4.
class BookFindRun : public BookRun {
protected:
    void Chapter(int n, const std::string& text) {
        std::ofstream out(Dir / ("GLIMWORT.00" + std::to_string(n)), std::ios::binary | std::ios::trunc);
        out << text;
    }
    void SetUp() override {
        BookRun::SetUp();
        for (int n = 1; n <= 5; ++n) std::filesystem::remove(Dir / ("GLIMWORT.00" + std::to_string(n)));
        Chapter(1, "first\r\nthe heron stands\r\n");
        Chapter(2, "no birds here\r\n");
        std::string three;
        for (int i = 1; i <= 120; ++i)
            three += (i == 90 ? "a grey HERON on line 90" : "line " + std::to_string(i)) + "\r\n";
        Chapter(3, three);
        Chapter(4, "heron again\r\n");
        Chapter(5, "the end\r\n");
    }
    // "/", the word, Whole book ticked, OK.
    void FindInBook(const std::string& word) {
        ASSERT_TRUE(SendAndWait("/", "Text to find")) << Term().ScreenText();
        Term().SendText(word);
        Term().SendKey(TKey::Tab);
        Term().SendKey(TKey::Down);
        Term().Send(" ");
        Term().SendKey(TKey::Enter);
    }
};

TEST_F(BookFindRun, HitsFromEveryChapterAreListedAndOneOpensAtItsLine) {
    Start();
    FindInBook("heron");
    ASSERT_TRUE(Term().WaitForScreen("Found in the book", 5000)) << Term().ScreenText();
    const int first = Term().FindRow("Chapter 1, line 2: the heron stands");
    ASSERT_GT(first, 0) << Term().ScreenText();
    EXPECT_NE(Term().Row(first + 1).find("Chapter 3, line 90: a grey HERON on line 90"), std::string::npos)
        << Term().ScreenText();
    EXPECT_NE(Term().Row(first + 2).find("Chapter 4, line 1: heron again"), std::string::npos) << Term().ScreenText();
    Term().SendKey(TKey::Down);
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Term().WaitFor([&] { return TextRow(TopRow).rfind("a grey HERON on line 90", 0) == 0; }, 5000))
        << Term().ScreenText();
    EXPECT_NE(Term().FindRow("GLIMWORT.003"), -1);
    // The moves go on from the chapter opened.
    ASSERT_TRUE(SendAndWait(Key::F(9), "heron again")) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Key::F(8), "line 1")) << Term().ScreenText();
    EXPECT_NE(Term().FindRow("GLIMWORT.003"), -1) << Term().ScreenText();
    Quit();
}

TEST_F(BookFindRun, EscStopsALongSearchAndListsTheHitsSoFar) {
    // Chapter 2 is a file of 8 GB that holds nothing (sparse: it takes no
    // room), so the search is still reading it when Esc comes.
    std::filesystem::resize_file(Dir / "GLIMWORT.002", 8ull << 30);
    Start();
    FindInBook("heron");
    ASSERT_TRUE(Term().WaitForText("1 found so far", 5000)) << Term().ScreenText();
    // The notice says how to stop, centred between the box's sides.
    const auto esc = Term().Find("Esc stops the search");
    ASSERT_GE(esc.Y, 0) << Term().ScreenText();
    int left = esc.X - 1, right = esc.X + 20;
    while (left > 0 && Term().Cell(left, esc.Y).Text != "\u2551") --left;
    while (right < 79 && Term().Cell(right, esc.Y).Text != "\u2551") ++right;
    EXPECT_LE(std::abs((esc.X - left) - (right - (esc.X + 19))), 1) << Term().Row(esc.Y);
    Term().SendKey(TKey::Esc);
    ASSERT_TRUE(Term().WaitForScreen("Found in the book", 5000)) << Term().ScreenText();
    EXPECT_NE(Term().FindRow("Chapter 1, line 2: the heron stands"), -1) << Term().ScreenText();
    EXPECT_EQ(Term().FindRow("Chapter 3"), -1) << Term().ScreenText();
    Term().SendKey(TKey::Esc);
    ASSERT_TRUE(Term().WaitFor([&] { return !Term().ScreenContains("Found in the book"); }, 3000));
    Quit();
}

}   // namespace

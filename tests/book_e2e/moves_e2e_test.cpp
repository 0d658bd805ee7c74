// SPDX-License-Identifier: MIT
// The chapter moves on the sample book, as a user does them.
#include <filesystem>
#include "tests/book_e2e/bookfixture.h"

namespace fs = std::filesystem;

namespace {

// The title of the front window stands on the frame's row.
bool FrontIs(const TPtyProgram& t, const std::string& title) { return t.Row(1).find(title) != std::string::npos; }

TEST_F(BookRun, NextPreviousAndSelectKeepOrDestroyTheRightWindows) {
    Start();
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.000")) << Term().ScreenText();
    EXPECT_EQ(TextRow(TopRow).substr(0, 3), "   ");

    // F9 from chapter 0 keeps the chapter-0 window behind chapter 1.
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER ONE")) << Term().ScreenText();
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.001"));
    ASSERT_TRUE(SendAndWait(Key::F(6), "THE GLIMWORT LEDGER")) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Key::F(6), "CHAPTER ONE")) << Term().ScreenText();

    // F9 again replaces the chapter-1 window: F6 now alternates 2 and 0.
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER TWO")) << Term().ScreenText();
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.002"));
    ASSERT_TRUE(SendAndWait(Key::F(6), "THE GLIMWORT LEDGER")) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Key::F(6), "CHAPTER TWO")) << Term().ScreenText();
    EXPECT_FALSE(Term().ScreenContains("CHAPTER ONE"));

    // F8 back to 1, then F8 on 1 is refused.
    ASSERT_TRUE(SendAndWait(Key::F(8), "CHAPTER ONE")) << Term().ScreenText();
    Term().Send(Key::F(8));
    ASSERT_TRUE(Dismiss("You Can Not go below Chapter 1")) << Term().ScreenText();
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.001"));

    // F7 with 3.
    Select("3");
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.003")) << Term().ScreenText();
    EXPECT_TRUE(Term().ScreenContains("CHAPTER THREE"));

    // A missing chapter warns and stays.
    Select("5");
    ASSERT_TRUE(FrontIs(Term(), "GLIMWORT.005")) << Term().ScreenText();
    Term().Send(Key::F(9));
    ASSERT_TRUE(Dismiss("Chapter 6 could not be Found.")) << Term().ScreenText();
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.005"));
    EXPECT_TRUE(Term().ScreenContains("CHAPTER FIVE"));
    Quit();
}

TEST_F(BookRun, BoxDrawingTabsAndTheLongLineShowAsCodePage437) {
    Start();
    Select("3");
    std::vector<std::string> three = Lines("GLIMWORT.003");
    ASSERT_GT(three.size(), 36u);
    ASSERT_EQ(three[35].size(), 300u);
    // Line 9 of the chapter: box drawing; line 21: tabs shown as their glyph.
    // (Rows read back as UTF-8.)
    EXPECT_EQ(TextRow(TopRow + 8).rfind("  \u2502 Quarter    \u2502", 0), 0u) << Term().ScreenText();
    EXPECT_EQ(TextRow(TopRow + 7).rfind("  \u250c\u2500\u2500", 0), 0u) << Term().ScreenText();
    EXPECT_EQ(TextRow(TopRow + 20).rfind("Month\u25cbSpring high\u25cbNeap high", 0), 0u) << Term().ScreenText();
    // The 300-character line on the last page: its first 78 characters only.
    Term().SendKey(TKey::PgDn, kmCtrl);
    int row = TopRow + 35 - (static_cast<int>(three.size()) - TextRows);
    ASSERT_TRUE(Term().WaitFor([&] { return TextRow(row).rfind("The lamp shall", 0) == 0; }, 3000))
        << Term().ScreenText();
    EXPECT_EQ(TextRow(row), three[35].substr(0, 78));
    Quit();
}

TEST_F(BookRun, LowerCaseNamesAndUnreadableChapters) {
    fs::rename(Dir / "GLIMWORT.003", Dir / "glimwort.003");
    fs::remove(Dir / "GLIMWORT.004");
    fs::create_directory(Dir / "GLIMWORT.004");
    Start();
    Select("3");
    EXPECT_TRUE(Term().ScreenContains("CHAPTER THREE")) << Term().ScreenText();

    // Present but not readable: the move has closed chapter 3's window, the
    // refused one never shows, and chapter 0 is in front again.
    Term().Send(Key::F(9));
    ASSERT_TRUE(Dismiss("Cannot open file GLIMWORT.004.")) << Term().ScreenText();
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.000")) << Term().ScreenText();
    EXPECT_FALSE(Term().ScreenContains("GLIMWORT.004"));
    // The next move closes nothing more.
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER FIVE")) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Key::F(6), "THE GLIMWORT LEDGER")) << Term().ScreenText();
    Quit();
}

TEST_F(BookRun, ChapterTooLargeForTheHeapIsNeverShownInPart) {
    WriteNumbered("GLIMWORT.001", 32000);
    // The lines and their list take about 600 KB: more than this heap has left after start-up.
    Start({"READER_HEAP_LIMIT=400000"});
    Term().Send(Key::F(9));
    // The box wraps its text.
    ASSERT_TRUE(Term().WaitForText("complete operation.", 10000)) << Term().ScreenText();
    ASSERT_TRUE(Dismiss("Not enough memory available to")) << Term().ScreenText();
    EXPECT_FALSE(Term().ScreenContains("line 0001"));
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.000")) << Term().ScreenText();
    Quit();
}

TEST_F(BookRun, ChapterOfMoreLinesThanTheListHoldsIsRefusedByName) {
    WriteNumbered("GLIMWORT.001", 32768);
    Start();
    Term().Send(Key::F(9));
    ASSERT_TRUE(Term().WaitForText("GLIMWORT.001 is too long", 10000)) << Term().ScreenText();
    ASSERT_TRUE(Dismiss("GLIMWORT.001 is too long")) << Term().ScreenText();
    EXPECT_TRUE(FrontIs(Term(), "GLIMWORT.000"));
    EXPECT_FALSE(Term().ScreenContains("line 0001"));
    Quit();
}

}   // namespace

// SPDX-License-Identifier: MIT
// The chapter window as a reader coming from a pager uses it: Select
// Chapter cancelled with Esc, the pager keys, and the place in the chapter
// on the window's bottom edge.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <cstdio>
#include <span>
#include "tests/book_e2e/bookfixture.h"

namespace {

TEST_F(BookRun, SelectChapterClosedWithEscLeavesThePlaceAndEnterStillMoves) {
    WriteNumbered("GLIMWORT.002", 100);
    Start();
    Select("2");
    ASSERT_TRUE(Term().WaitForText("line 0001", 3000)) << Term().ScreenText();
    for (int i = 0; i < 30; ++i) Term().SendKey(TKey::Down);
    ASSERT_TRUE(Term().WaitFor([&] { return TextRow(TopRow).rfind("line 0031", 0) == 0; }, 3000))
        << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Key::F(7), "Select Chapter")) << Term().ScreenText();
    Term().Send("4");
    Term().SendKey(TKey::Esc);
    ASSERT_TRUE(Term().WaitFor([&] { return !Term().ScreenContains("Select Chapter"); }, 3000)) << Term().ScreenText();
    Term().WaitQuiet(100, 2000);
    EXPECT_EQ(TextRow(TopRow).rfind("line 0031", 0), 0u) << Term().ScreenText();
    EXPECT_NE(Term().Row(1).find("GLIMWORT.002"), std::string::npos) << Term().ScreenText();
    // Still on chapter 2: the next chapter is 3.
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER THREE")) << Term().ScreenText();
    // The number typed before the Esc is offered again, and Enter moves.
    ASSERT_TRUE(SendAndWait(Key::F(7), "Select Chapter")) << Term().ScreenText();
    EXPECT_TRUE(Term().ScreenContains("4  ")) << Term().ScreenText();
    Term().SendKey(TKey::Backspace);
    Term().Send("2");
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Term().WaitForText("line 0001", 3000)) << Term().ScreenText();
    EXPECT_NE(Term().Row(1).find("GLIMWORT.002"), std::string::npos) << Term().ScreenText();
    Quit();
}

// The top text row starts with a numbered line.
bool TopIs(const TPtyProgram& t, int line) {
    char text[16];
    snprintf(text, sizeof text, "line %04d", line);
    return t.Row(2).find(text) == 3;   // after the frame's side (3 bytes in UTF-8)
}

// Keys sent, and the line that must then stand at the top.
struct TStep {
    const char* Keys;
    int Top;
};

void ExpectSteps(TPtyProgram& t, std::span<const TStep> steps) {
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Keys);
        t.Send(s.Keys);
        ASSERT_TRUE(t.WaitFor([&] { return TopIs(t, s.Top); }, 3000)) << t.ScreenText();
    }
}

TEST_F(BookRun, PagerKeysMoveByPagesToTheEndsAndOnToTheNextChapter) {
    WriteNumbered("GLIMWORT.001", 100);
    Start();
    Select("1");
    const TStep steps[] = {
        {" ", 21}, {" ", 41}, {"b", 21}, {"G", 80}, {"g", 1}, {"bb", 1}, {"G", 80},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectSteps(Term(), steps));
    // Space on the last page opens the next chapter, as F9 does.
    Term().Send(" ");
    ASSERT_TRUE(Term().WaitForText("CHAPTER TWO", 3000)) << Term().ScreenText();
    EXPECT_NE(Term().Row(1).find("GLIMWORT.002"), std::string::npos) << Term().ScreenText();
    // On the last chapter's last page it does nothing, without a warning.
    Select("5");
    Term().Send("G");
    Term().WaitQuiet(150, 2000);
    Term().Send(" ");
    Term().WaitQuiet(300, 2000);
    EXPECT_FALSE(Term().ScreenContains("could not be Found")) << Term().ScreenText();
    EXPECT_NE(Term().Row(1).find("GLIMWORT.005"), std::string::npos) << Term().ScreenText();
    // q leaves the reader as Alt-X does.
    Term().Send("q");
    TPtyExit e = Term().WaitExit(5000);
    EXPECT_TRUE(e.Ok()) << e.Describe();
    EXPECT_TRUE(Term().TerminalRestored()) << Term().ModesLeftOn();
}

// The keys of vi and less: each step's keys and the line at the top after
// them (21 text rows: a page moves 20 lines, half a page 10).
TEST_F(BookRun, ViAndLessKeysMoveFindAndHelp) {
    WriteNumbered("GLIMWORT.001", 100);
    Start();
    Select("1");
    const TStep steps[] = {
        {"j", 2},    {"jj", 4},  {"k", 3}, {"f", 23}, {"d", 33}, {"u", 23},
        {"kkk", 20}, {"uuu", 1}, {"k", 1}, {"G", 80}, {"j", 80}, {"f", 80},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectSteps(Term(), steps));
    // ? finds backward from the line above the top one: line 0079 before line 0080.
    ASSERT_TRUE(SendAndWait("?", "Text to find")) << Term().ScreenText();
    Term().Send("line 00");
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Term().WaitFor([&] { return TopIs(Term(), 79); }, 3000)) << Term().ScreenText();
    Term().Send("N");   // the previous one, further back
    ASSERT_TRUE(Term().WaitFor([&] { return TopIs(Term(), 78); }, 3000)) << Term().ScreenText();
    // h opens help on reading, as F1 in the chapter window does.
    ASSERT_TRUE(SendAndWait("h", "Reading the book")) << Term().ScreenText();
    Term().SendKey(TKey::Esc);
    ASSERT_TRUE(Term().WaitFor([&] { return !Term().ScreenContains("Reading the book"); }, 3000))
        << Term().ScreenText();
    EXPECT_TRUE(TopIs(Term(), 78)) << Term().ScreenText();
    Quit();
}

// What another program writes straight to the terminal stays until r or
// Ctrl-R sends every cell again: the screen is then the one drawn before,
// cell by cell (the clock's field aside, which moves on by itself).
TEST_F(BookRun, RAndCtrlRRedrawTheWholeScreenOverStrayOutput) {
    WriteNumbered("GLIMWORT.001", 100);
    Start();
    Select("1");
    ASSERT_TRUE(Term().WaitFor([&] { return TopIs(Term(), 1); }, 3000)) << Term().ScreenText();
    Term().WaitQuiet(100, 2000);
    const auto clock = [](int x, int y) { return y == 0 && x >= 70; };
    const auto same = [&](const TPtyCell& a, const TPtyCell& b) {
        return a.Text == b.Text && a.Fg == b.Fg && a.Bg == b.Bg && a.Bold == b.Bold && a.Reverse == b.Reverse &&
               a.Underline == b.Underline;
    };
    std::vector<TPtyCell> drawn;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x) drawn.push_back(Term().Cell(x, y));
    const int slave = open(ptsname(Term().MasterFd()), O_WRONLY | O_NOCTTY);
    ASSERT_GE(slave, 0);
    for (const char* key : {"r", "\x12"}) {
        SCOPED_TRACE(key);
        const std::string garbage = "\033[0m\033[5;10Hstray output\033[44m\033[12;1H\033[2K\033[20;30Hmore";
        ASSERT_EQ(write(slave, garbage.data(), garbage.size()), static_cast<ssize_t>(garbage.size()));
        ASSERT_TRUE(Term().WaitForText("stray output", 3000)) << Term().ScreenText();
        Term().Send(key);
        ASSERT_TRUE(Term().WaitFor([&] { return !Term().ScreenContains("stray output"); }, 3000))
            << Term().ScreenText();
        Term().WaitQuiet(100, 2000);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x) {
                if (clock(x, y)) continue;
                ASSERT_TRUE(same(Term().Cell(x, y), drawn[y * 80 + x])) << "cell " << x << "," << y << "\n"
                                                                        << Term().ScreenText();
            }
    }
    close(slave);
    Quit();
}

// A book directory's "Contents" lists each chapter by its first line of text.
TEST_F(BookRun, ContentsOfADirectoryBookListsFirstLines) {
    Start();
    Term().Send("t");
    ASSERT_TRUE(Term().WaitForScreen("5  CHAPTER FIVE", 3000)) << Term().ScreenText();
    for (const char* row : {"1  CHAPTER ONE", "2  CHAPTER TWO", "3  CHAPTER THREE", "4  CHAPTER FOUR"})
        EXPECT_TRUE(Term().ScreenContains(row)) << row << "\n" << Term().ScreenText();
    Term().SendKey(TKey::End);
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Term().WaitFor([&] { return Term().Row(1).find("GLIMWORT.005") != std::string::npos; }, 5000))
        << Term().ScreenText();
    Quit();
}

// Ctrl-Z takes the stop path: the terminal is given back, and taken again
// and painted anew when the reader goes on. (Run as the harness runs it,
// the reader's process group has no shell to stop it for, so the system
// lets it go on at once.)
TEST_F(BookRun, CtrlZGivesTheTerminalBackAndTakesItAgain) {
    Start();
    Term().ClearOutput();
    Term().Send(Key::Ctrl('z'));
    ASSERT_TRUE(Term().WaitFor(
        [&] {
            const std::string& out = Term().Output();
            const std::size_t back = out.find("\033[?1049l");
            return back != std::string::npos && out.find("\033[?1049h", back) != std::string::npos;
        },
        3000))
        << Term().Output().size();
    ASSERT_TRUE(Term().WaitForScreen("THE GLIMWORT LEDGER", 3000)) << Term().ScreenText();
    EXPECT_TRUE(Term().Running());
    Quit();
}

// The bottom frame row (23) ends with the place and the resize corner.
bool PlaceShows(const TPtyProgram& t, const std::string& place) {
    const std::string row = t.Row(23);
    return row.size() > place.size() && row.rfind(place + "\u2500\u2518") == row.size() - place.size() - 6;
}

TEST_F(BookRun, TheBottomFrameShowsTheLineAtTheTopAndTheChaptersLength) {
    WriteNumbered("GLIMWORT.002", 2000);
    Start();
    Select("2");
    ASSERT_TRUE(Term().WaitFor([&] { return PlaceShows(Term(), " Top "); }, 3000)) << Term().ScreenText();
    for (int i = 0; i < 40; ++i) Term().SendKey(TKey::Down);
    ASSERT_TRUE(Term().WaitFor([&] { return PlaceShows(Term(), " 41/2000 "); }, 3000)) << Term().ScreenText();
    EXPECT_EQ(TextRow(TopRow).rfind("line 0041", 0), 0u);
    // The rest of the bottom row is the frame's line, as before.
    EXPECT_EQ(Term().Row(23).rfind("\u255a\u2550\u2550\u2550", 0), 0u) << Term().Row(23);
    EXPECT_EQ(Term().Cell(70, 23).PcAttr(), Term().Cell(1, 23).PcAttr()) << "in the frame's colour";
    EXPECT_EQ(Term().Cell(70, 23).Char, static_cast<uint32_t>('4'));
    Term().SendKey(TKey::End);
    ASSERT_TRUE(Term().WaitFor([&] { return PlaceShows(Term(), " End "); }, 3000)) << Term().ScreenText();
    Term().SendKey(TKey::Up);
    ASSERT_TRUE(Term().WaitFor([&] { return PlaceShows(Term(), " 1979/2000 "); }, 3000)) << Term().ScreenText();
    Term().SendKey(TKey::Home);
    ASSERT_TRUE(Term().WaitFor([&] { return PlaceShows(Term(), " Top "); }, 3000)) << Term().ScreenText();
    Quit();
}

}   // namespace

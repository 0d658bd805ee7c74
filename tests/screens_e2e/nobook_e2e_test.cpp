// SPDX-License-Identifier: MIT
// A reader started where there is no book: once the title picture has gone
// every cell is the application's own, and after the end one line on
// standard error says where it looked and how to name a book.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ptyprogram.h"
#include "tests/harness/samplebook.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// Compares two snapshots of the reader's screen, one taken after the error box closes and one
// after a resize has forced a full redraw, to show that nothing of the earlier screens remains.
// The fixture supplies a scratch directory and a program in a pseudo-terminal; the first test
// refills the one and replaces the other for each way a book can be missing or unreadable. After
// the exit the program's output is searched for the line about the book.
struct TCellKey {
    std::string Text;
    int Attr;
    friend bool operator==(const TCellKey&, const TCellKey&) = default;
};

class NoBook : public testing::Test {
protected:
    void SetUp() override {
        Dir = MakeScratchDir("nobook_e2e-");
        ASSERT_FALSE(Dir.empty());
    }
    void TearDown() override {
        if (Term().Running()) Term().WaitExit(100);
        fs::remove_all(Dir);
    }
    // Every cell, but the clock's and the free-memory figure's, which change.
    std::vector<TCellKey> Screen() const {
        std::vector<TCellKey> cells;
        for (int y = 0; y < Term().Rows(); ++y)
            for (int x = 0; x < Term().Cols(); ++x) {
                // The last 12 columns of the top and bottom rows, 68 to 79 of 80, become equal
                // placeholders and are not left out, so a cell's index still gives its position in
                // Differences.
                const bool figure = (y == 0 || y == Term().Rows() - 1) && x >= Term().Cols() - 12;
                const TPtyCell c = Term().Cell(x, y);
                cells.push_back(figure ? TCellKey{"", 0} : TCellKey{c.Text, c.PcAttr()});
            }
        return cells;
    }
    std::string Differences(const std::vector<TCellKey>& a, const std::vector<TCellKey>& b) const {
        std::string out;
        // On 80 columns cell 165 is listed as (5,2). The list stops growing once it reaches 400
        // characters, and b must be at least as long as a.
        for (std::size_t i = 0; i < a.size() && out.size() < 400; ++i)
            if (!(a[i] == b[i]))
                out += "(" + std::to_string(i % Term().Cols()) + "," + std::to_string(i / Term().Cols()) + ") '" +
                       a[i].Text + "' not '" + b[i].Text + "'; ";
        return out;
    }
    void StartPastTheNotice(const std::string& program = READER_PATH) {
        ASSERT_TRUE(Term().Start(program, {}, {}, Dir.string())) << Term().Error();
        ASSERT_TRUE(Term().WaitForText("CopyRight Notice", 15000)) << Term().ScreenText();
        Term().SendKey(TKey::Enter);
    }
    fs::path Dir;
    std::unique_ptr<TPtyProgram> T = std::make_unique<TPtyProgram>(80, 25);
    TPtyProgram& Term() const { return *T; }
};

TEST_F(NoBook, OnlyTheDesktopStandsOnceTheBoxIsGoneAndTheEndSaysWhereItLooked) {
    enum TSetUp { suEmpty, suChapterZeroADirectory, suWorkFileADirectory };
    struct TCase {
        TSetUp SetUp;
        std::string Box, Line;
    };
    // Resolved here because fs::canonical needs the directory to exist. The loop recreates it at
    // the same path, so the text stays right.
    const std::string dir = fs::canonical(Dir).string();
    const std::string notShown = "reader: the book in " + dir + " could not be shown: GLIMWORT.000 could not be opened";
    const TCase cases[] = {
        {suEmpty, "Cannot open file GLIMWORT.000.",
         "reader: no book in " + dir +
             ": GLIMWORT.000 was not found; give a book's directory or an e-book: reader DIR | reader FILE"},
        {suChapterZeroADirectory, "Cannot open file GLIMWORT.000.", notShown},
        {suWorkFileADirectory, "Cannot open file", notShown},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        fs::remove_all(Dir);
        fs::create_directory(Dir);
        std::string program = READER_PATH;
        // The name exists but cannot be read as a file, so the expected line says the book could
        // not be shown, not that there is none.
        if (c.SetUp == suChapterZeroADirectory) fs::create_directory(Dir / "GLIMWORT.000");
        if (c.SetUp == suWorkFileADirectory) {   // a compressed book whose chapters cannot be expanded
            CopyChapterFiles(SAMPLE_COMPRESSED_DIR, Dir);
            fs::create_directory(Dir / "READER.WRK");
            program = READER_COMPRESSED_PATH;
        }
        T = std::make_unique<TPtyProgram>(80, 25);
        StartPastTheNotice(program);
        ASSERT_TRUE(Term().WaitForScreen(c.Box, 5000)) << Term().ScreenText();
        Term().SendKey(TKey::Enter);
        ASSERT_TRUE(Term().WaitFor([&] { return !Term().ScreenContains("Cannot open file"); }, 5000));
        Term().WaitQuiet(200, 2000);
        const std::vector<TCellKey> shown = Screen();
        // The same screen drawn by the application alone, from nothing: a
        // new size makes it draw every view afresh.
        Term().Resize(81, 25);
        // Waiting between the resizes lets the program act on 81 columns; back to back they could
        // cancel out and nothing would be redrawn. The width must return to 80 for the cells to
        // line up with the first snapshot.
        Term().WaitQuiet(200, 2000);
        Term().Resize(80, 25);
        Term().WaitQuiet(200, 2000);
        const std::vector<TCellKey> drawn = Screen();
        EXPECT_TRUE(shown == drawn) << Differences(shown, drawn) << "\n" << Term().ScreenText();
        // Two blank screens would pass the comparison above, so one cell is checked on its own.
        EXPECT_NE(Term().Cell(3, 10).Char, U' ')
            << Term().ScreenText();   // the desktop's pattern, not a cleared screen

        // Drops what was written so far, so the search below covers the exit alone.
        Term().ClearOutput();
        Term().Send(Key::Alt('x'));
        const TPtyExit e = Term().WaitExit(5000);
        EXPECT_TRUE(e.Ok()) << e.Describe();
        EXPECT_TRUE(Term().TerminalRestored()) << Term().ModesLeftOn();
        const std::string& out = Term().Output();
        // The terminal turns the newline into CR LF, the 2 added below. Since find gives the first
        // match, a line printed twice fails as well.
        const std::size_t at = out.find(c.Line + "\r\n");
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(at + c.Line.size() + 2, out.size()) << "the line comes last, after the terminal is given back";
    }
}

TEST_F(NoBook, AReaderThatShowedAChapterEndsWithoutTheLine) {
    CopyChapterFiles(SAMPLE_BOOK, Dir);
    StartPastTheNotice();
    ASSERT_TRUE(Term().WaitForText("THE GLIMWORT LEDGER", 5000)) << Term().ScreenText();
    Term().Send(Key::Alt('x'));
    EXPECT_TRUE(Term().WaitExit(5000).Ok());
    EXPECT_EQ(Term().Output().find("reader: no book"), std::string::npos);
}

}   // namespace

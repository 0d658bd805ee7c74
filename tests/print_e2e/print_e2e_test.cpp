// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include "tests/print_e2e/printrun.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Chapters(const fs::path& dir, int first, int last) {
    std::vector<fs::path> files;
    for (int n = first; n <= last; ++n) {
        char name[32];
        snprintf(name, sizeof name, "GLIMWORT.%03d", n);
        files.push_back(dir / name);
    }
    return files;
}

// Print Book, Yes to the question, and the printer holds exactly the book.
TEST_F(PrintRun, PrintBookOfFiveChapters) {
    WriteBook(4, 60);   // each chapter runs onto a second page
    StartPrinting();
    ASSERT_TRUE(SendAndWait(Key::F(4), "Are You Done Printing")) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Term().KeyBytes(TKey::Enter), "CHAPTER 0")) << Term().ScreenText();
    ASSERT_TRUE(WaitJobEnd());
    EXPECT_EQ(Printed(), ExpectedJob(Chapters(Dir, 0, 4), 0));
    Quit();
}

// A pipe into a command receives the bytes a file does, one command a job.
TEST_F(PrintRun, APipeTargetGetsTheBytesOfAFileTarget) {
    WriteBook(4, 60);
    StartPrinting("|cat >> '" + (Dir / "piped.prn").string() + "'");
    for (int job = 1; job <= 2; ++job) {
        ASSERT_TRUE(SendAndWait(Key::F(4), "Are You Done Printing")) << Term().ScreenText();
        Term().SendKey(TKey::Enter);
        ASSERT_TRUE(WaitJobEnd("piped.prn"));   // the job's command has ended: the file is whole
    }
    std::string second = ExpectedJob(Chapters(Dir, 0, 4), 0);
    for (int page = 1; page <= 10; ++page) {   // the second job's pages run on from 11
        const std::string from = "Page Number: " + std::string(page < 10 ? 5 : 4, ' ') + std::to_string(page) + " ";
        const std::string to = "Page Number: " + std::string(4, ' ') + std::to_string(page + 10) + " ";
        second.replace(second.find(from), from.size(), to);
    }
    EXPECT_EQ(Printed("piped.prn"), ExpectedJob(Chapters(Dir, 0, 4), 0) + second);
    Quit();
}

TEST_F(PrintRun, ABookSpreadOverTwoDirectoriesPrintsInOneJob) {
    WriteBook(2);
    fs::create_directory(Dir / "disk2");
    WriteBook(4, 20, Dir / "disk2");
    for (int n = 0; n <= 2; ++n) fs::remove(Chapters(Dir / "disk2", n, n)[0]);
    StartPrinting();
    ASSERT_TRUE(SendAndWait(Key::F(4), "Are You Done Printing")) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Key::Alt('n'), "Directory name")) << Term().ScreenText();
    Term().Send((Dir / "disk2").string());
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Term().WaitFor([&] { return !Term().ScreenContains("Directory name"); }, 5000));
    ASSERT_TRUE(Term().WaitForText("Are You Done Printing", 5000)) << Term().ScreenText();
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(WaitJobEnd());
    std::vector<fs::path> files = Chapters(Dir, 0, 2);
    for (const fs::path& p : Chapters(Dir / "disk2", 3, 4)) files.push_back(p);
    EXPECT_EQ(Printed(), ExpectedJob(files, 0));
    EXPECT_FALSE(Term().ScreenContains("Can Not Find"));
    Quit();
}

// Off line after 10 lines of 30, two alerts, then back: every line once, in order.
TEST_F(PrintRun, APrinterOffLineMidChapterLosesNoLine) {
    WriteBook(0, 30);
    std::atomic<bool> back{false};
    // Read 1 is the test before the job, reads 2 to 11 are lines 1 to 10.
    TStatusServer printer(Dir / "status.fifo", [&](int read) { return read <= 11 || back ? "90h" : "08h"; });
    StartPrinting("", (Dir / "status.fifo").string());
    Term().Send(Key::F(4));
    for (int alert = 1; alert <= 2; ++alert) {
        // Line 11 reads off line, and so does the alert: the alert is up
        // (or about to be, and a key waits for it) once both reads are taken.
        ASSERT_TRUE(Term().WaitFor([&] { return printer.Reads() >= 11 + 2 * alert; }, 10000))
            << printer.Reads() << Term().ScreenText();
        ASSERT_TRUE(Term().WaitForText("Please Press the OnLine Button on the Printer!!!", 10000))
            << Term().ScreenText();
        if (alert == 2) back = true;
        Term().SendKey(TKey::Enter);
    }
    ASSERT_TRUE(Term().WaitForScreen("Are You Done Printing", 10000)) << Term().ScreenText();
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(WaitJobEnd());
    EXPECT_EQ(Printed(), ExpectedJob(Chapters(Dir, 0, 0), 0));
    Quit();
}

TEST_F(PrintRun, CancelInTheAlertEndsTheJobAndTheReaderGoesOn) {
    WriteBook(3, 30);
    TStatusServer printer(Dir / "status.fifo", [&](int read) { return read <= 11 ? "90h" : "30h"; });
    StartPrinting("", (Dir / "status.fifo").string());
    ASSERT_TRUE(SendAndWait(Key::F(4), "Please Add Paper to the Printer!!!", 10000)) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Term().KeyBytes(TKey::Esc), "CHAPTER 0")) << Term().ScreenText();
    ASSERT_TRUE(WaitJobEnd());
    const std::string whole = ExpectedJob(Chapters(Dir, 0, 0), 0);
    const std::size_t tenLines = whole.find("chapter 0 line 11\r\n");
    EXPECT_EQ(Printed(), whole.substr(0, tenLines) + "\f\r\n");
    EXPECT_FALSE(Term().ScreenContains("Are You Done Printing"));
    Quit();
}

TEST_F(PrintRun, ABusyPrinterAtTheStartPrintsNothing) {
    WriteBook(2);
    Status("10h");
    StartPrinting();
    ASSERT_TRUE(SendAndWait(Key::F(4), "The Printer is Busy at this time!!!")) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Term().KeyBytes(TKey::Enter), "CHAPTER 0")) << Term().ScreenText();
    ASSERT_TRUE(WaitJobEnd());
    EXPECT_EQ(Printed(), "\f\r\n");
    Quit();
}

TEST_F(PrintRun, PrintChapter3FromChapter8ComesBackToChapter8AtItsLine) {
    WriteBook(8, 100);
    StartPrinting();
    Select("8");
    ASSERT_TRUE(Term().WaitForText("CHAPTER 8", 5000)) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Term().KeyBytes(TKey::PgDn) + Term().KeyBytes(TKey::PgDn), "chapter 8 line 43"));
    const std::string top = TextRow(TopRow);
    ASSERT_TRUE(SendAndWait(Key::F(5), "Select Chapter")) << Term().ScreenText();
    for (int i = 0; i < 3; ++i) Term().SendKey(TKey::Backspace);
    Term().Send("3");
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(WaitJobEnd());
    ASSERT_TRUE(Term().WaitFor([&] { return !Term().ScreenContains("Select Chapter"); }, 5000));
    Term().WaitQuiet(100, 2000);
    EXPECT_EQ(TextRow(TopRow), top);
    EXPECT_EQ(Term().Row(1).find("GLIMWORT.008") != std::string::npos, true) << Term().Row(1);
    EXPECT_EQ(Printed(), ExpectedJob(Chapters(Dir, 3, 3), 3));
    Quit();
}

TEST_F(PrintRun, ACommandThatFailsIsReported) {
    WriteBook(1);
    StartPrinting("|cat >/dev/null; exit 3");
    ASSERT_TRUE(SendAndWait(Key::F(4), "Are You Done Printing")) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Term().KeyBytes(TKey::Enter), "ended with code 3")) << Term().ScreenText();
    EXPECT_TRUE(Term().ScreenContains("The print command \"cat >/dev/null;")) << Term().ScreenText();
    EXPECT_TRUE(Term().ScreenContains("exit 3\" ended with code 3.")) << Term().ScreenText();
    ASSERT_TRUE(Dismiss("ended with code 3"));
    Quit();
}

// An ending signal while a job is held up by a command that does not read
// (its pipe full) ends the reader at once, the terminal given back.
TEST_F(PrintRun, SigtermInTheMiddleOfAJobEndsTheReader) {
    WriteBook(2, 3000);   // more than a pipe holds
    StartPrinting("|sleep 5");
    Term().Send(Key::F(4));
    ASSERT_TRUE(Term().WaitForText("Printing in Progress", 5000)) << Term().ScreenText();
    ASSERT_TRUE(Term().WaitQuiet(200, 5000));   // asleep in its write
    kill(Term().Pid(), SIGTERM);
    const TPtyExit e = Term().WaitExit(3000);
    EXPECT_TRUE(e.Exited && e.Code == 128 + SIGTERM) << e.Describe();
    EXPECT_TRUE(Term().TerminalRestored()) << Term().ModesLeftOn();
}

}   // namespace

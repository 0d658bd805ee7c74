// SPDX-License-Identifier: MIT
// The utility commands in a real pseudo-terminal: the change of directory,
// the command shell and the mouse options.
#include <gtest/gtest.h>
#include <signal.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/app_e2e/readerfixture.h"

namespace {

// Drives the reader by keys and mouse in a pseudo-terminal and judges it by the text, attributes
// and modes the terminal then holds. Three fixtures built on ReaderRun add the steps their tests
// share: opening a dialog, entering and leaving the shell, probing the right button. Input is
// handled in another process, so a step waits for its visible result before the next key goes out;
// a key sent too early could reach the wrong window.
class UtilitiesRun : public ReaderRun {
protected:
    void OpenChDir() {
        Term.Send(Key::F(7, kmCtrl));
        ASSERT_TRUE(Term.WaitForScreen("Directory tree", 5000)) << Term.ScreenText();
    }
};

// Chapter 2 exists only in the subdirectory, so the same F9 must first warn and then, after the
// change of directory, show the chapter.
TEST_F(UtilitiesRun, ChangeDirectoryThroughTheTreeThenNextChapterFindsItsFileThere) {
    std::filesystem::create_directory(Dir / "disk2");
    const auto book = Dir;
    // WriteChapter writes into Dir, so Dir points at the subdirectory for one call. It must be set
    // back before Start, which runs the reader in Dir, and before TearDown, which would otherwise
    // remove only disk2.
    Dir = book / "disk2";
    WriteChapter("GLIMWORT.002", {"Chapter two, on the second disk"});
    Dir = book;
    Start();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter one", 5000)) << Term.ScreenText();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Warning", 5000)) << "chapter 2 is not here yet\n" << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Warning"); }, 5000)) << Term.ScreenText();

    OpenChDir();
    EXPECT_TRUE(Term.ScreenContains("Change Directory"));
    EXPECT_TRUE(Term.ScreenContains(Dir.filename().string())) << Term.ScreenText();
    Term.SendKey(TKey::Tab);   // into the tree, on the book's directory
    // disk2 is the only directory inside the book, so one step down reaches it.
    Term.SendKey(TKey::Down);   // disk2
    // The full path on the screen shows that the move has taken effect before Alt-K accepts it.
    ASSERT_TRUE(Term.WaitForScreen((Dir / "disk2").string(), 5000)) << Term.ScreenText();
    Term.Send(Key::Alt('k'));
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Change Directory"); }, 5000)) << Term.ScreenText();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter two, on the second disk", 5000)) << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

TEST_F(UtilitiesRun, ATypedDirectoryThatDoesNotExistIsRefused) {
    Start();
    OpenChDir();
    Term.SendText("no-such-directory");
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitForScreen("Invalid directory.", 5000)) << Term.ScreenText();
    // This Enter closes only the message; the dialog below it has to survive.
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Invalid directory."); }, 5000));
    EXPECT_TRUE(Term.ScreenContains("Change Directory")) << "the dialog stays open\n" << Term.ScreenText();
    Term.SendKey(TKey::Esc);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Change Directory"); }, 5000)) << Term.ScreenText();
    // GLIMWORT.001 lies only in the book's directory, so showing it proves that the refused name
    // changed nothing.
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter one", 5000)) << "still in the book's directory\n" << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

}   // namespace

namespace {

// Expected at the very start of the screen while the shell runs, and gone once the reader has
// redrawn.
const char shellMessage[] = "Type exit to return to The Quirestack Reader...";

// The shell of these runs: the system's sh with a prompt of its own.
const std::vector<std::string> shellEnv = {"COMSPEC=/bin/sh", "PS1=sh$ ", "ENV"};

// Runs the reader with COMSPEC naming the shell that Alt-O starts. Tests pass another environment
// to get a shell that cannot start or one that fails; DropToShell suits only the default one,
// since it waits for the prompt set there.
class DosShellRun : public ReaderRun {
protected:
    void StartWithShell(const std::vector<std::string>& env = shellEnv) { StartIn(Term, {}, true, env); }
    void DropToShell() {
        Term.Send(Key::Alt('o'));
        ASSERT_TRUE(Term.WaitForScreen("sh$", 5000)) << Term.ScreenText();
    }
    // Back in the reader: the whole screen drawn again.
    void ExpectReaderBack(int rows = 25) {
        // The status line is looked for on the last row, so a test that resized the terminal
        // passes the new height. The chapter text is the title page's, so the reader must have
        // been left on the first chapter.
        ASSERT_TRUE(Term.WaitFor(
            [&] {
                return Term.Row(0).find("Utilities") != std::string::npos &&
                       Term.Row(rows - 1).find("Alt-X Exit") != std::string::npos &&
                       Term.ScreenContains("Title page of the test book");
            },
            5000))
            << Term.ScreenText();
        EXPECT_FALSE(Term.ScreenContains(shellMessage)) << Term.ScreenText();
    }
};

TEST_F(DosShellRun, TheMessageStandsAloneACommandRunsAndExitComesBackToAWorkingReader) {
    StartWithShell();
    // Mode 1002 is xterm's mouse button tracking and 1006 its SGR coordinate format. Seeing 1002
    // on here gives meaning to finding it off in the shell.
    EXPECT_TRUE(Term.ModeOn(1002));
    DropToShell();
    const std::string top = Term.Row(0);
    // rfind with position 0 matches only at the start of the row.
    EXPECT_EQ(top.rfind(shellMessage, 0), 0u) << top;
    EXPECT_EQ(top.substr(std::string(shellMessage).size(), 4), "sh$ ") << "the shell writes right after it";
    for (int y = 1; y < 25; ++y)
        EXPECT_EQ(Term.Row(y).find_first_not_of(' '), std::string::npos) << y << "\n" << Term.ScreenText();
    EXPECT_FALSE(Term.ModeOn(1002)) << "no mouse reporting in the shell";
    EXPECT_FALSE(Term.ModeOn(1006));

    // The terminal echoes the typed line too, so the test waits for the computed 42, which the
    // typed text does not contain. The relative file name also shows that the shell runs in the
    // book's directory.
    Term.SendText("echo ran > shell-ran; echo done-$((6*7))\r");
    ASSERT_TRUE(Term.WaitForScreen("done-42", 5000)) << Term.ScreenText();
    EXPECT_TRUE(std::filesystem::exists(Dir / "shell-ran"));
    Term.SendText("\x03");   // Ctrl-C is the shell's alone: it prompts again
    ASSERT_TRUE(Term.WaitFor(
        [&] {
            // Only rows that begin with the prompt count. The first prompt follows the message on
            // row 0 and is left out; the one after the command and the one after Ctrl-C make two.
            int prompts = 0;
            for (int y = 0; y < 25; ++y) prompts += Term.Row(y).rfind("sh$", 0) == 0;
            return prompts >= 2;
        },
        5000))
        << Term.ScreenText();
    EXPECT_TRUE(Term.Running());
    Term.SendText("exit\r");
    ExpectReaderBack();
    EXPECT_TRUE(Term.ModeOn(1002)) << "mouse reporting on again";
    EXPECT_TRUE(Term.ModeOn(1006));

    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter one", 5000)) << "keys work\n" << Term.ScreenText();
    Term.Send(MouseClick(2, 0));   // the File menu, by the mouse
    ASSERT_TRUE(Term.WaitForScreen("Select a Chapter", 5000)) << "the mouse works\n" << Term.ScreenText();
    Term.SendKey(TKey::Esc);
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
    EXPECT_TRUE(Term.TerminalRestored()) << Term.ModesLeftOn();
}

TEST_F(DosShellRun, AResizeDuringTheShellIsPickedUpOnReturn) {
    StartWithShell();
    DropToShell();
    // The size changes while the shell has the terminal, so the reader has to take up 100 by 30
    // when it returns.
    Term.Resize(100, 30);
    Term.SendText("exit\r");
    ExpectReaderBack(30);
    EXPECT_NE(Term.Row(0).find_last_not_of(' '), std::string::npos);
    // Columns run from 0 to 99; a bar still drawn for 80 columns would end at 79 at the latest.
    EXPECT_GE(static_cast<int>(Term.Row(0).find_last_not_of(' ')), 95) << "the clock at the new right edge\n"
                                                                       << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

TEST_F(DosShellRun, AShellThatCannotBeStartedIsReportedAfterTheReaderIsBack) {
    StartWithShell({"COMSPEC=/no/such/shell"});
    Term.Send(Key::Alt('o'));
    ASSERT_TRUE(Term.WaitForScreen("could not be run", 5000)) << Term.ScreenText();
    EXPECT_TRUE(Term.ScreenContains("/no/such/shell")) << Term.ScreenText();
    EXPECT_TRUE(Term.ScreenContains("Error"));
    // The menu bar stands behind the message, so the screen was restored before the error was
    // reported.
    EXPECT_TRUE(Term.Row(0).find("Utilities") != std::string::npos) << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("could not be run"); }, 5000)) << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

TEST_F(DosShellRun, AShellEndingWithAnErrorCodeIsNoError) {
    // false exits at once with a nonzero code and prints no prompt, hence Alt-O is sent directly
    // instead of through DropToShell.
    StartWithShell({"COMSPEC=/bin/false"});
    Term.Send(Key::Alt('o'));
    ExpectReaderBack();
    // An error box could appear after the desktop is drawn, so the output must settle before its
    // absence means anything.
    Term.WaitQuiet(200, 2000);
    EXPECT_FALSE(Term.ScreenContains("Error")) << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

TEST_F(DosShellRun, AHangupDuringTheShellEndsTheReaderOnceTheShellReturns) {
    StartWithShell();
    DropToShell();
    // A positive process id signals the reader alone, not its process group, so the shell does not
    // get the hangup.
    ASSERT_EQ(kill(Term.Pid(), SIGHUP), 0);
    Term.SendText("echo still-$((1+1))\r");
    ASSERT_TRUE(Term.WaitForScreen("still-2", 5000)) << "the shell goes on\n" << Term.ScreenText();
    EXPECT_TRUE(Term.Running());
    Term.SendText("exit\r");
    const TPtyExit e = Term.WaitExit(5000);
    EXPECT_TRUE(e.Exited) << e.Describe();
    // The shell convention for an end by signal: SIGHUP is 1, so the code is 129. The reader exits
    // with it by itself after the shell is done.
    EXPECT_EQ(e.Code, 128 + SIGHUP) << e.Describe();
    EXPECT_TRUE(Term.TerminalRestored()) << Term.ModesLeftOn();
}

}   // namespace

namespace {

class MouseOptionsRun : public ReaderRun {
protected:
    void Open() {
        Term.Send(Key::Alt('m'));
        ASSERT_TRUE(Term.WaitForScreen("Reverse mouse buttons", 5000)) << Term.ScreenText();
    }
    void Close(TKey key) {
        Term.SendKey(key);
        ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Mouse options"); }, 5000)) << Term.ScreenText();
    }
    // Clicks File on the menu bar with the right button and reports whether the menu opened. When
    // the buttons are not reversed, the wait runs its full 1500 ms. An opened menu is closed
    // again, so the caller finds the desktop as before.
    bool RightClickOpensFile() {
        Term.Send(MouseClick(2, 0, 2));
        const bool opened = Term.WaitForScreen("Select a Chapter", 1500);
        if (opened) Term.SendKey(TKey::Esc);
        Term.WaitQuiet(100, 2000);
        return opened;
    }
};

TEST_F(MouseOptionsRun, LayoutCancelAndOK) {
    Start();
    Open();
    const auto title = Term.Find("Mouse options");
    ASSERT_GE(title.Y, 0);
    // Positions are taken relative to the dialog, wherever it stands. With the label found at
    // column 30, left is 27, the scale starts at 30 and the two arrows stand at 30 and 56.
    const int top = title.Y, left = Term.Find("Mouse double click").X - 3;   // the label starts with a blank
    EXPECT_EQ(Term.Find("Mouse double click").Y, top + 2);
    EXPECT_EQ(Term.Find("Fast       Medium      Slow").Y, top + 3);
    EXPECT_EQ(Term.Find("Fast       Medium      Slow").X, left + 3);
    EXPECT_EQ(Term.Find("[ ] Reverse mouse buttons").Y, top + 6) << Term.ScreenText();
    EXPECT_EQ(Term.Find("OK").Y, top + 9);
    EXPECT_EQ(Term.Find("Cancel").Y, top + 9);
    EXPECT_EQ(Term.Cell(left + 3, top + 4).Char, U'◄');
    EXPECT_EQ(Term.Cell(left + 29, top + 4).Char, U'►');

    Term.Send(Key::Alt('r'));
    ASSERT_TRUE(Term.WaitForScreen("[X] Reverse mouse buttons", 5000)) << Term.ScreenText();
    // The box is ticked first so that Cancel has a change to discard; the click and the reopened
    // dialog then both show the old setting.
    Close(TKey::Esc);
    EXPECT_FALSE(RightClickOpensFile()) << "Cancel left the buttons as they were";

    Open();
    EXPECT_TRUE(Term.ScreenContains("[ ] Reverse mouse buttons")) << Term.ScreenText();
    Term.Send(Key::Alt('r'));
    ASSERT_TRUE(Term.WaitForScreen("[X] Reverse mouse buttons", 5000)) << Term.ScreenText();
    Close(TKey::Enter);
    EXPECT_TRUE(RightClickOpensFile()) << "after OK the right button acts as the left\n" << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

}   // namespace

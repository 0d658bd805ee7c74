// SPDX-License-Identifier: MIT
// Printer targets that take no data (a command that never reads, a FIFO
// whose reader never reads, a terminal whose output is stopped): the
// reader is never frozen. The clock goes on while it waits, the prompt
// says so within 12 s, Esc ends the job, a command is started once, and
// Alt-X still ends the reader.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include "tests/print_e2e/printrun.h"

namespace fs = std::filesystem;

namespace {

enum TStuck { sCommand, sFifo, sStoppedTerminal };

class PrintStuck : public PrintRun, public ::testing::WithParamInterface<TStuck> {
protected:
    void TearDown() override {
        for (int fd : Held)
            if (fd >= 0) close(fd);
        PrintRun::TearDown();
    }
    std::string Clock() const {
        std::string s;
        for (int x = Term().Cols() - 9; x <= Term().Cols() - 2; ++x) s += Term().Cell(x, 0).Text;
        return s;
    }
    std::vector<int> Held;
};

TEST_P(PrintStuck, ThePromptComesEscEndsTheJobAndTheReaderGoesOn) {
    WriteBook(2, 3000);   // more than a pipe or a terminal holds
    std::string target;
    switch (GetParam()) {
    case sCommand:
        target = "|echo run >>runs; exec sleep 600";   // run in the book's directory
        break;
    case sFifo:
        target = "fifo";
        ASSERT_EQ(mkfifo((Dir / target).c_str(), 0600), 0);
        Held.push_back(open((Dir / target).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));   // never read
        break;
    case sStoppedTerminal: {
        int master = -1, slave = -1;
        char name[64] = {};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        ASSERT_EQ(tcflow(slave, TCOOFF), 0);   // as ^S stops it
        Held = {master, slave};
        target = name;
        break;
    }
    }
    Pty = std::make_unique<TPtyProgram>(132, 25);   // room for the whole prompt
    StartPrinting(target);
    Term().Send(Key::F(4));
    ASSERT_TRUE(Term().WaitForText("Printing in Progress", 5000)) << Term().ScreenText();
    ASSERT_TRUE(Term().WaitFor([&] { return Clock()[2] == ':'; }, 3000)) << Term().Row(0);
    const std::string before = Clock();
    EXPECT_TRUE(Term().WaitFor([&] { return Clock() != before; }, 2500)) << "the clock stood still while waiting";
    ASSERT_TRUE(Term().WaitForScreen("The printer target " + target + " takes no data", 12000)) << Term().ScreenText();
    Term().SendKey(TKey::Esc);
    ASSERT_TRUE(Term().WaitForScreen("stopped", 5000)) << Term().ScreenText();
    ASSERT_TRUE(Dismiss("stopped"));
    const std::string after = Clock();
    EXPECT_TRUE(Term().WaitFor([&] { return Clock() != after; }, 2500)) << "the clock after the job";
    Quit();
    if (GetParam() == sCommand) {
        EXPECT_EQ(Printed("runs"), "run\n") << "the command ran once";
    }
}

std::string StuckName(const ::testing::TestParamInfo<TStuck>& info) {
    static const char* const names[] = {"Command", "Fifo", "StoppedTerminal"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintStuck, ::testing::Values(sCommand, sFifo, sStoppedTerminal), StuckName);

}   // namespace

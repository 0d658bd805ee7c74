// SPDX-License-Identifier: MIT
// Terminals the reader cannot draw on are refused before anything is sent
// to them: one line on standard error naming TERM, exit code 1.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "tests/app_e2e/readerfixture.h"
#include "tests/harness/files.h"

namespace {

using TerminalRefusal = ReaderRun;

TEST_F(TerminalRefusal, TerminalsThatCannotPlaceTheCursorOrAreUnknownExitWithOne) {
    // A terminfo entry of our own that clears and rings but has no cursor addressing.
    const std::filesystem::path terminfo = Dir / "terminfo";
    std::filesystem::create_directory(terminfo);
    WriteFile(Dir / "nocup.src",
              "nocup|a terminal without cursor addressing,\n"
              "\tcols#80, lines#25, bel=^G, clear=\\E[H\\E[J, cr=\\r,\n");
    const std::string tic = "tic -o " + terminfo.string() + " " + (Dir / "nocup.src").string();
    ASSERT_EQ(std::system(tic.c_str()), 0) << tic;

    struct {
        const char* Term;
        const char* Message;
    } cases[] = {
        {"dumb", "reader: cannot use the terminal (TERM=dumb): it cannot place the cursor"},
        {"nocup", "reader: cannot use the terminal (TERM=nocup): it cannot place the cursor"},
        {"no-such-terminal",
         "reader: cannot use the terminal (TERM=no-such-terminal): the terminal database does not know it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Term);
        TPtyProgram t(80, 25);
        ASSERT_TRUE(
            t.Start(READER_PATH, {}, {std::string("TERM=") + c.Term, "TERMINFO=" + terminfo.string()}, Dir.string()))
            << t.Error();
        TPtyExit e = t.WaitExit(5000);
        EXPECT_TRUE(e.Exited && e.Code == 1) << e.Describe();
        EXPECT_EQ(t.Output(), std::string(c.Message) + "; set TERM to your terminal's name, e.g. xterm-256color\r\n");
        EXPECT_EQ(t.Output().find('\033'), std::string::npos);
        EXPECT_TRUE(t.TerminalRestored()) << t.ModesLeftOn();
    }
}

}   // namespace

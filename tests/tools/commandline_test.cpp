// SPDX-License-Identifier: MIT
// Every program's command line read alike: "--", --opt=value, --help and
// --version on standard output, unknown options and bad numbers refused
// with "PROGRAM: message" and exit 2, and a standard output that cannot be
// written reported with exit 1.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <filesystem>
#include <string>
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// Runs each program through the shell and checks its exit code and both output streams. Most of
// the work is one table: a row gives the arguments and the results expected, and a single loop
// builds the command, sends the streams to files in a scratch directory and compares them. Two
// further tests need a command of their own, one for a pipe whose reader is gone and one for the
// range of a number.
struct TLineCase {
    const char* Program;
    std::string Args;
    bool FullOutput;   // standard output is /dev/full
    int Code;
    std::string Out;   // what standard output starts with
    std::string Err;   // standard error, whole
};

// All rows of the table share one directory, so files made by one command are still there for
// those after it.
class CommandLines : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = MakeScratchDir("command-lines-");
        // Stops here if no directory was made, because the paths below would otherwise be relative
        // to wherever the test was started.
        ASSERT_FALSE(Dir.empty());
        WriteFile(Dir / "story.txt", "one\ntwo\nthree\nfour\nfive\n");
        // Files whose names begin with a dash can be given only after "--", which is what the rows
        // using them test.
        WriteFile(Dir / "-story.txt", "a story named like an option\n");
        WriteFile(Dir / "-help.src", ".topic A=0\nText.\n");
        WriteFile(Dir / "ch", "chapter text\r\n");
        fs::copy_file(READER_PATH, Dir / "-reader");
    }
    void TearDown() override { fs::remove_all(Dir); }
    fs::path Dir;
};

// The system's text for ENOSPC, the error that every write to /dev/full returns.
const std::string Full = "No space left on device";

// A refused command line ends its message with this hint. Errors met later, such as a failed
// write, come without it.
std::string TryHelp(const std::string& program) { return "Try '" + program + " --help' for more information.\n"; }

TEST_F(CommandLines, EachProgramReadsItsLineAlike) {
    // An empty Out asks for no output at all, not for any output. A row that makes a book uses a
    // directory name of its own, as bookmake refuses one that exists. With --lines=2 the five
    // lines of story.txt give three chapters. In the row with printf, the shell turns \033 into a
    // real escape byte, and the message must show it as \x1b. After "--", --show is an operand,
    // hence the complaint about a second PROGRAM.
    const std::vector<TLineCase> cases = {
        {BOOKMAKE_PATH, "--help", false, 0, "usage: bookmake", ""},
        {BOOKMAKE_PATH, "-h", false, 0, "usage: bookmake", ""},
        {BOOKMAKE_PATH, "--version", false, 0, "bookmake (The Quirestack Reader) ", ""},
        {BOOKMAKE_PATH, "--colour", false, 2, "", "bookmake: unknown option --colour\n" + TryHelp("bookmake")},
        {BOOKMAKE_PATH, "-o out --lines 12abc story.txt", false, 2, "",
         "bookmake: --lines takes a number from 1 to 32767, not 12abc\n" + TryHelp("bookmake")},
        {BOOKMAKE_PATH, "-o out story.txt --lines", false, 2, "",
         "bookmake: option --lines needs a value\n" + TryHelp("bookmake")},
        {BOOKMAKE_PATH, "--compress=yes -o out story.txt", false, 2, "",
         "bookmake: option --compress takes no value\n" + TryHelp("bookmake")},
        {BOOKMAKE_PATH, "--max-memory 4Gb -o out story.txt", false, 2, "",
         "bookmake: --max-memory takes a size of at least 64M, such as 4G or 700M\n" + TryHelp("bookmake")},
        {BOOKMAKE_PATH, "--lines=2 --output=out story.txt", false, 0, "out: 3 chapters", ""},
        // What the user typed comes back safe for the terminal.
        {BOOKMAKE_PATH, "\"$(printf -- '--a\\033]0;b')\"", false, 2, "",
         "bookmake: unknown option --a\\x1b]0;b\n" + TryHelp("bookmake")},
        {BOOKMAKE_PATH, "-o dashed -- -story.txt", false, 0, "dashed: 1 chapter", ""},
        {BOOKMAKE_PATH, "--help", true, 1, "", "bookmake: cannot write to standard output: " + Full + "\n"},
        {BOOKMAKE_PATH, "-o full story.txt", true, 1, "", "bookmake: cannot write to standard output: " + Full + "\n"},

        {BOOKPACK_PATH, "--help", false, 0, "usage: bookpack", ""},
        {BOOKPACK_PATH, "--version", false, 0, "bookpack (The Quirestack Reader) ", ""},
        {BOOKPACK_PATH, "-q ch", false, 2, "", "bookpack: unknown option -q\n" + TryHelp("bookpack")},
        {BOOKPACK_PATH, "--dict 4096x ch", false, 2, "",
         "bookpack: the dictionary size is 1024, 2048 or 4096, not 4096x\n" + TryHelp("bookpack")},
        {BOOKPACK_PATH, "--dict=2048 --check ch", false, 0, "ch: round trip ok", ""},
        {BOOKPACK_PATH, "--check -- -story.txt", false, 0, "-story.txt: round trip ok", ""},
        {BOOKPACK_PATH, "--check ch", true, 1, "", "bookpack: cannot write to standard output: " + Full + "\n"},

        {BOOKPATCH_PATH, "--help", false, 0, "usage: bookpatch", ""},
        {BOOKPATCH_PATH, "--version", false, 0, "bookpatch (The Quirestack Reader) ", ""},
        {BOOKPATCH_PATH, "--mouse=maybe -- -reader", false, 2, "",
         "bookpatch: --mouse takes on or off, not maybe\n" + TryHelp("bookpatch")},
        {BOOKPATCH_PATH, "-- -reader --show", false, 2, "",
         "bookpatch: one PROGRAM only: --show\n" + TryHelp("bookpatch")},
        {BOOKPATCH_PATH, "--show -- -reader", false, 0, "first chapter  GLIMWORT.000", ""},
        {BOOKPATCH_PATH, "--show -- -reader", true, 1, "",
         "bookpatch: cannot write to standard output: " + Full + "\n"},

        {HELPC_PATH, "--help", false, 0, "usage: helpc", ""},
        {HELPC_PATH, "--version", false, 0, "helpc (The Quirestack Reader) ", ""},
        {HELPC_PATH, "--verbose a b", false, 2, "", "helpc: unknown option --verbose\n" + TryHelp("helpc")},
        {HELPC_PATH, "a", false, 2, "", "helpc: SOURCE and OUTPUT are needed, and no more\n" + TryHelp("helpc")},
        {HELPC_PATH, "-- -help.src out.hlp", false, 0, "", ""},
        {HELPC_PATH, "--help", true, 1, "", "helpc: cannot write to standard output: " + Full + "\n"},

        {READER_PATH, "--help", false, 0, "Usage: reader", ""},
        {READER_PATH, "--version", false, 0, "reader (The Quirestack Reader) ", ""},
        {READER_PATH, "MONO --max-memory 12abc", false, 2, "",
         "reader: --max-memory takes a size of at least 64M, such as 4G or 700M\n" + TryHelp("reader")},
        {READER_PATH, "--max-memory", false, 2, "", "reader: option --max-memory needs a value\n" + TryHelp("reader")},
        {READER_PATH, "--quick=no", false, 2, "", "reader: unknown option --quick\n" + TryHelp("reader")},
        {READER_PATH, "-- -missing.epub", false, 1, "", "reader: -missing.epub: No such file or directory\n"},
        {READER_PATH, "--version", true, 1, "", "reader: cannot write to standard output: " + Full + "\n"},
    };
    for (const TLineCase& c : cases) {
        const std::string name = fs::path(c.Program).filename().string() + " " + c.Args;
        SCOPED_TRACE(name + (c.FullOutput ? " >/dev/full" : ""));
        // The cd lets the rows use bare file names. Input comes from /dev/null, so a program that
        // reads it meets the end at once and does not wait for a terminal.
        const std::string command = "cd '" + Dir.string() + "' && '" + c.Program + "' " + c.Args +
                                    (c.FullOutput ? " >/dev/full" : " >stdout") + " 2>stderr </dev/null";
        const int status = std::system(command.c_str());
        // A program ended by a signal has no exit code and counts as -1, which no row expects.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.Code);
        // With /dev/full nothing reaches the file, and stdout in Dir would still hold the output
        // of an earlier row.
        const std::string out = c.FullOutput ? "" : ReadFile(Dir / "stdout");
        EXPECT_EQ(out.substr(0, c.Out.size()), c.Out) << out;
        // The comparison above looks only at the first Out.size() characters, so with an empty Out
        // it would pass whatever was printed.
        if (c.Out.empty()) {
            EXPECT_EQ(out, "");
        }
        // Compared whole, so a successful run must leave standard error empty.
        EXPECT_EQ(ReadFile(Dir / "stderr"), c.Err);
    }
    // The helpc row expects no output on either stream, so its file is the proof that it did its
    // work.
    EXPECT_TRUE(fs::exists(Dir / "out.hlp"));
}

TEST_F(CommandLines, AClosedPipeIsAWriteErrorWhereSigpipeIsIgnored) {
    for (const char* program : {BOOKMAKE_PATH, HELPC_PATH, READER_PATH}) {
        SCOPED_TRACE(program);
        // The reader of the pipe is gone before the program writes.
        const std::string command = "cd '" + Dir.string() + "' && (trap '' PIPE; sleep 0.2; '" + program +
                                    "' --help 2>stderr; echo $? >code) | true";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(ReadFile(Dir / "code"), "1\n");
        const std::string name = fs::path(program).filename().string();
        EXPECT_EQ(ReadFile(Dir / "stderr"), name + ": cannot write to standard output: Broken pipe\n");
    }
}

TEST_F(CommandLines, NumbersAreTakenOnlyWhole) {
    // The limits are tried on both sides: 32767 is taken, 32768 and 0 are not. A leading plus is
    // allowed, but a trailing blank, a hexadecimal form, a number too long for any integer type
    // and an empty value are refused.
    struct TCase {
        const char* Lines;
        bool Taken;
    } cases[] = {{"5", true},      {"32767", true}, {"0", false},
                 {"32768", false}, {"-1", false},   {"+5", true},
                 {"5 ", false},    {"0x10", false}, {"99999999999999999999", false},
                 {"", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Lines);
        // The directory from the round before has to go first, or bookmake would refuse it and a
        // good number would seem to fail. The quotes around the value keep "5 " and the empty
        // string as one argument each.
        const std::string command = "cd '" + Dir.string() + "' && rm -rf out && '" BOOKMAKE_PATH "' --lines '" +
                                    c.Lines + "' -o out story.txt >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), c.Taken ? 0 : 2);
    }
}

}   // namespace

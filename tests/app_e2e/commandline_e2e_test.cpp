// SPDX-License-Identifier: MIT
// The command line as a Linux user meets it: help and version without a
// terminal, refusals with their messages, a book directory argument, and
// standard input or output that is not a terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>
#include "tests/app_e2e/readerfixture.h"
#include "tests/harness/files.h"

namespace {

// Code stays -1 when the pipes could not be made, and is also -1 when the child was ended by a
// signal.
struct TPlainRun {
    int Code = -1;
    std::string Out, Err;
};

// Reads until end of file or an error. A pipe reports its end only when every write end is closed,
// so the caller closes its own copies first.
std::string ReadAll(int fd) {
    std::string s;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

// Runs the reader with standard input from /dev/null and standard output
// and error into pipes (or output into outFile), no terminal anywhere: the
// child starts a session of its own, so it has no controlling terminal.
TPlainRun RunWithoutTerminal(const std::vector<std::string>& args, const std::string& outFile = "") {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    // The child leaves this block only through execv or _exit. Returning would run the rest of the
    // tests a second time in the copied process.
    if (pid == 0) {
        setsid();
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        if (outFile.empty()) {
            dup2(out[1], 1);
        } else {
            const int f = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(f, 1);
        }
        dup2(err[1], 2);
        // The list holds pointers into args, which outlives it here. execv wants the program name
        // first and a null pointer last.
        std::vector<char*> argv{const_cast<char*>(READER_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(READER_PATH, argv.data());
        _exit(127);
    }
    // If the parent kept these write ends open, ReadAll would wait for ever, even after the child
    // had ended.
    close(out[1]);
    close(err[1]);
    TPlainRun r;
    r.Out = ReadAll(out[0]);
    r.Err = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CommandLineRun : public ReaderRun {};

TEST_F(CommandLineRun, HelpAndVersionPrintWithoutATerminal) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {{"--help"}, "Usage: reader [--max-memory SIZE] [--width N] FILE [MONO] [BW] [NOMOUSE] [QUICK]\n"},
             {{"-h"}, "Usage: reader"},
             {{"MONO", "--help", "-x"}, "Usage: reader"},
             {{"--version"}, "reader (The Quirestack Reader) 1.0\n"}}) {
        const TPlainRun r = RunWithoutTerminal(c.args);
        EXPECT_EQ(r.Code, 0) << c.args[0];
        EXPECT_EQ(r.Out.rfind(c.expected, 0), 0u) << r.Out;
        EXPECT_EQ(r.Err, "");
    }
    const TPlainRun help = RunWithoutTerminal({"--help"});
    for (const char* word :
         {"MONO", "BW", "NOMOUSE", "QUICK", "--quick", "DIRECTORY", "READER_HEAP_LIMIT", "READER_LPT1", "NO_COLOR",
          "reader ~/Books/heron-keeper.epub", "~/.cache/quirestack-reader/", "XDG_CACHE_HOME"})
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
}

TEST_F(CommandLineRun, RefusalsSayWhyAndEndWithTheirCodes) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::string dir = Dir.string();
    const std::string tryHelp = "Try 'reader --help' for more information.\n";
    for (const Case& c : std::vector<Case>{
             {{"-x"}, 2, "reader: unknown option -x\n" + tryHelp},
             {{"--colour"}, 2, "reader: unknown option --colour\n" + tryHelp},
             {{"/missing"}, 1, "reader: /missing: No such file or directory\n"},
             // A file is a document to make a book of, but only for a terminal.
             {{dir + "/GLIMWORT.000"}, 1, "reader: cannot use the terminal: the reader runs only on a terminal.\n"},
             {{dir, "/"}, 2, "reader: more than one book given: /\n" + tryHelp},
             // A word with a dot is meant as a path, in any place among the options.
             {{"QUICK", "heron-keepr.epub"}, 1, "reader: heron-keepr.epub: No such file or directory\n"},
             {{"-MONO", "/bw", "./notes"}, 1, "reader: ./notes: No such file or directory\n"},
             // Past the arguments, a reader with no terminal says so and writes nothing.
             {{"MONO", "-mono", "/BW", "MONOCHROME", "quick", "--quick", dir},
              1,
              "reader: cannot use the terminal: the reader runs only on a terminal.\n"},
         }) {
        const TPlainRun r = RunWithoutTerminal(c.args);
        EXPECT_EQ(r.Code, c.code) << c.args[0];
        EXPECT_EQ(r.Err, c.message);
        EXPECT_EQ(r.Out, "");
    }
}

TEST_F(CommandLineRun, OutputIntoAFileEndsAtOnceAndLeavesTheFileEmpty) {
    const std::string file = (Dir / "screen.txt").string();
    const TPlainRun r = RunWithoutTerminal({}, file);
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "reader: cannot use the terminal: the reader runs only on a terminal.\n");
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(CommandLineRun, ADirectoryArgumentOpensTheBookThereAndKeepsItsBookmark) {
    WriteChapter("GLIMWORT.000", {"The book in its own directory"});
    // The working directory is /, so only the argument can lead to the book. The changed title
    // page shows that the chapter written above is the one opened.
    ASSERT_TRUE(Term.Start(READER_PATH, {Dir.string()}, {}, "/")) << Term.Error();
    ASSERT_TRUE(Term.WaitForText("CopyRight Notice", 10000)) << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitForScreen("The book in its own directory", 5000)) << Term.ScreenText();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter one", 5000)) << Term.ScreenText();
    Term.Send(Key::F(2));
    // The bookmark has to appear while the reader is still running. Waiting for it before Alt-X
    // proves that F2 wrote it and not the way out.
    ASSERT_TRUE(Term.WaitFor([&] { return std::filesystem::exists(Dir / "GLIMWORT.BMK"); }, 5000));
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

TEST_F(CommandLineRun, KeysComeFromTheTerminalWhenInputIsRedirected) {
    ASSERT_TRUE(Term.Start("/bin/sh", {"-c", "exec \"$0\" </dev/null", READER_PATH}, {}, Dir.string())) << Term.Error();
    ASSERT_TRUE(Term.WaitForText("CopyRight Notice", 10000)) << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitForScreen("Title page of the test book", 5000)) << Term.ScreenText();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter one", 5000)) << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    const TPtyExit e = Term.WaitExit(5000);
    EXPECT_TRUE(e.Ok()) << e.Describe();
    EXPECT_TRUE(Term.TerminalRestored()) << Term.ModesLeftOn();
}

TEST_F(CommandLineRun, PipedTextIsTheBookAndItsScratchGoesWithTheReader) {
    const std::filesystem::path tmp = Dir / "tmp";
    std::filesystem::create_directory(tmp);
    WriteFile(Dir / "sent.txt", "Chapter 1\nThe text.\n");
    for (const char* command :
         {"printf 'Chapter 1\\nThe text.\\n' | exec \"$0\" QUICK",
          "printf 'Chapter 1\\nThe text.\\n' | gzip | exec \"$0\" - QUICK", "exec \"$0\" QUICK <sent.txt"}) {
        SCOPED_TRACE(command);
        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start("/bin/sh", {"-c", command, READER_PATH}, {"TMPDIR=" + tmp.string()}, Dir.string()))
            << t.Error();
        ASSERT_TRUE(t.WaitForScreen("The text.", 10000)) << t.ScreenText();
        EXPECT_TRUE(t.ScreenContains("Chapter 1")) << t.ScreenText();
        if (std::string(command).rfind("exec", 0) == 0) {
            // Read whole, the input gives way to the terminal (the keys, a shell of Drop to DOS).
            const std::string input = std::filesystem::read_symlink("/proc/" + std::to_string(t.Pid()) + "/fd/0");
            EXPECT_TRUE(input == "/dev/tty" || input.rfind("/dev/pts/", 0) == 0) << input;
        }
        // Keys come from the terminal: F2 keeps a bookmark beside the scratch book.
        t.Send(Key::F(2));
        ASSERT_TRUE(t.WaitFor(
            [&] {
                for (const auto& e : std::filesystem::directory_iterator(tmp))
                    if (std::filesystem::exists(e.path() / "book/w78/GLIMWORT.BMK")) return true;
                return false;
            },
            5000))
            << t.ScreenText();
        t.Send(Key::Alt('x'));
        const TPtyExit e = t.WaitExit(5000);
        EXPECT_TRUE(e.Ok()) << e.Describe();
        EXPECT_TRUE(t.TerminalRestored()) << t.ModesLeftOn();
        // Removed by a process of its own once the reader is gone.
        for (int i = 0; i < 500 && !std::filesystem::is_empty(tmp); ++i) usleep(10000);
        EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "a scratch directory was left";
    }
}

}   // namespace

// SPDX-License-Identifier: MIT
// `reader FILE` end to end: the book is made of an EPUB into the cache,
// opened as any book, reused while the EPUB is unchanged, made again when it
// changes, and keeps the reader's place at exit; failures end before the
// terminal is taken and leave nothing; a signal while pandoc works stops it.
#include <gtest/gtest.h>
#include <algorithm>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "tests/harness/files.h"
#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// Whether the process is blocked in the terminal driver's wait for input: a
// poll on its descriptors (the title's and the notice's delays poll none).
bool WaitsForInput(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fds, count;
    in >> number >> fds >> count;
    return (number == SYS_poll || number == SYS_ppoll) && !count.empty() && count != "0x0";
}

constexpr int TopRow = 2;
const char* const ChapterWords[] = {"One", "Two", "Three", "Four", "Five"};

std::vector<std::string> Lines(const fs::path& p) {
    const std::string text = ReadFile(p);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// Alive and not a zombie (an orphan's end may wait for a reaper that never comes).
bool Alive(pid_t pid) {
    const std::string stat = ReadFileIfAny("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

bool PandocOnPath() { return std::system("command -v pandoc >/dev/null 2>&1") == 0; }

class MadeBookRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PandocOnPath()) GTEST_SKIP() << "pandoc is not installed";
        Scratch = MakeScratchDir("madebook-e2e-");
        ASSERT_FALSE(Scratch.empty());
        Cache = Scratch / "cache";
        State = Scratch / "state";
        std::ofstream md(Scratch / "heron-keeper.md");
        md << "---\ntitle: The Heron Keeper\nauthor: Ada Wren\ndate: 2026-12-21\n---\n\n";
        for (int c = 0; c < 5; ++c) {
            md << "# Chapter " << ChapterWords[c] << "\n\n";
            for (int v = 1; v <= 40; ++v) md << "| Chapter " << c + 1 << " verse " << v << "\n";
            md << "\n";
        }
        md.close();
        Epub = Scratch / "heron-keeper.epub";
        const std::string make = "pandoc -o '" + Epub.string() + "' '" + (Scratch / "heron-keeper.md").string() + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
    }
    void TearDown() override {
        std::error_code ec;
        if (!Scratch.empty()) fs::remove_all(Scratch, ec);
    }

    std::vector<std::string> Env(const std::string& path = "") const {
        std::vector<std::string> env = {"XDG_CACHE_HOME=" + Cache.string(), "XDG_STATE_HOME=" + State.string()};
        if (!path.empty()) env.push_back("PATH=" + path);
        return env;
    }
    // The one book directory in the cache.
    fs::path BookDir() const {
        for (const auto& e : fs::directory_iterator(Cache / "quirestack-reader"))
            if (e.path().filename().string()[0] != '.') return e.path();
        return {};
    }
    // Columns 1 to 78 of row y: the window's text, without its frame.
    std::string TextRow(int y) const {
        std::string row;
        for (int x = 1; x < 79; ++x) row += Term->Cell(x, y).Text.empty() ? " " : Term->Cell(x, y).Text;
        return row;
    }

    // Starts the reader, closes the notice and waits until text shows in
    // the window named window.
    void Open(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& window,
              const std::string& text) {
        Term = std::make_unique<TPtyProgram>(80, 25);
        ASSERT_TRUE(Term->Start(READER_PATH, args, env, Scratch.string())) << Term->Error();
        ASSERT_TRUE(Term->WaitForText("CopyRight Notice", 15000)) << Term->ScreenText();
        Term->SendKey(TKey::Enter);
        ASSERT_TRUE(Term->WaitFor(
            [&] { return Term->Row(1).find(window) != std::string::npos && Term->ScreenContains(text); }, 5000))
            << Term->ScreenText();
    }
    // Makes (or finds) the book of document and leaves at once.
    void MakeOnly(const fs::path& document) {
        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start(READER_PATH, {document.string(), "QUICK"}, Env(), Scratch.string())) << t.Error();
        ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("GLIMWORT.000") != std::string::npos; }, 15000))
            << t.ScreenText();
        t.Send(Key::Alt('x'));
        EXPECT_TRUE(t.WaitExit(5000).Ok());
    }
    void Quit() {
        Term->Send(Key::Alt('x'));
        const TPtyExit e = Term->WaitExit(5000);
        EXPECT_TRUE(e.Ok()) << e.Describe();
        EXPECT_TRUE(Term->TerminalRestored()) << Term->ModesLeftOn();
    }

    // The book's bookmark file in the state directory, under the cache key.
    fs::path StateBookmark() const { return State / "quirestack-reader" / BookDir().filename() / "GLIMWORT.BMK"; }

    fs::path Scratch, Cache, State, Epub;
    std::unique_ptr<TPtyProgram> Term;
};

TEST_F(MadeBookRun, OpensWalksKeepsItsPlaceIsReusedAndIsMadeAgainWhenTheFileChanges) {
    Open({Epub.string()}, Env(), "GLIMWORT.000", "The Heron Keeper");
    // The title page: title, author, date, then the contents list.
    for (const char* text : {"Ada Wren", "2026", "Contents", "Chapter One", "Chapter Five"})
        EXPECT_TRUE(Term->ScreenContains(text)) << text << "\n" << Term->ScreenText();
    for (int c = 1; c <= 5; ++c) {
        Term->Send(Key::F(9));
        const std::string name = "GLIMWORT.00" + std::to_string(c),
                          heading = std::string("Chapter ") + ChapterWords[c - 1];
        ASSERT_TRUE(Term->WaitFor(
            [&] {
                return Term->Row(1).find(name) != std::string::npos &&
                       TextRow(TopRow).find(heading) != std::string::npos;
            },
            5000))
            << Term->ScreenText();
    }
    // Back to chapter 3, its line 12 at the top; Alt-X without F2.
    Term->Send(Key::F(8));
    ASSERT_TRUE(Term->WaitForText("GLIMWORT.004", 5000));
    Term->Send(Key::F(8));
    ASSERT_TRUE(Term->WaitFor([&] { return Term->Row(1).find("GLIMWORT.003") != std::string::npos; }, 5000));
    const fs::path book = BookDir();
    // Named for a person: the document's name, then a hash of its path.
    EXPECT_TRUE(std::regex_match(book.filename().string(), std::regex("heron-keeper\\.epub-[0-9a-f]{8}"))) << book;
    const std::vector<std::string> three = Lines(book / "w78" / "GLIMWORT.003");
    ASSERT_GT(three.size(), 40u);
    ASSERT_NE(three[11].find("Chapter 3 verse"), std::string::npos) << three[11];
    for (int i = 0; i < 11; ++i) Term->SendKey(TKey::Down);
    ASSERT_TRUE(Term->WaitFor([&] { return TextRow(TopRow).rfind(three[11], 0) == 0; }, 5000)) << Term->ScreenText();
    EXPECT_FALSE(fs::exists(StateBookmark()));
    Quit();
    // The place is state, not cache: none in the book's cache directory.
    EXPECT_FALSE(fs::exists(book / "GLIMWORT.BMK"));
    const std::string record = ReadFile(StateBookmark());
    ASSERT_EQ(record.size(), 96u);
    EXPECT_EQ(record[0], 3);
    EXPECT_EQ(record[4], 11);

    // Again, with no pandoc to be found: the book is the one made, the place the one left.
    const std::string stamp = ReadFile(book / "made-from");
    Open({Epub.string()}, Env((Scratch / "no-programs").string()), "GLIMWORT.003", three[11]);
    EXPECT_EQ(TextRow(TopRow).rfind(three[11], 0), 0u) << Term->ScreenText();
    Quit();

    // A bookmark an older reader kept in the cache moves to the state
    // directory, even across a remaking: the document changed.
    fs::rename(StateBookmark(), book / "GLIMWORT.BMK");
    fs::last_write_time(Epub, fs::last_write_time(Epub) + std::chrono::seconds(10));
    Open({Epub.string()}, Env(), "GLIMWORT.003", three[11]);
    EXPECT_EQ(TextRow(TopRow).rfind(three[11], 0), 0u) << Term->ScreenText();
    Quit();
    EXPECT_EQ(BookDir(), book);
    EXPECT_NE(ReadFile(book / "made-from"), stamp);
    EXPECT_FALSE(fs::exists(book / "GLIMWORT.BMK"));
    EXPECT_EQ(ReadFile(StateBookmark()).substr(0, 6), record.substr(0, 6));
    for (const auto& e : fs::directory_iterator(Cache / "quirestack-reader"))
        EXPECT_EQ(e.path(), book) << "left behind";
    EXPECT_EQ(fs::status(State / "quirestack-reader").permissions(), fs::perms::owner_all);

    // Clearing the cache keeps the place.
    fs::remove_all(Cache);
    Open({Epub.string()}, Env(), "GLIMWORT.003", three[11]);
    EXPECT_EQ(TextRow(TopRow).rfind(three[11], 0), 0u) << Term->ScreenText();
    Quit();
}

// t lists the made book's chapters by their titles, the one shown
// focused; Down and Enter open the next, Esc changes nothing; in chapter 0
// a double click on a line of its contents list opens that chapter.
TEST_F(MadeBookRun, ContentsListsTheTitlesAndOpensTheChosenChapter) {
    Open({Epub.string()}, Env(), "GLIMWORT.000", "The Heron Keeper");
    const auto shows = [&](int chapter, const std::string& heading) {
        return Term->WaitFor(
            [&] {
                return Term->Row(1).find("GLIMWORT.00" + std::to_string(chapter)) != std::string::npos &&
                       TextRow(TopRow).find(heading) != std::string::npos;
            },
            5000);
    };
    Term->Send(Key::F(9));
    Term->Send(Key::F(9));
    ASSERT_TRUE(shows(2, "Chapter Two")) << Term->ScreenText();
    Term->Send("t");
    ASSERT_TRUE(Term->WaitForScreen("Contents", 3000)) << Term->ScreenText();
    ASSERT_TRUE(Term->WaitForScreen("5  Chapter Five", 3000)) << Term->ScreenText();
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(Term->ScreenContains(std::to_string(c) + "  Chapter " + ChapterWords[c - 1])) << Term->ScreenText();
    // The chapter shown is the focused row.
    const TPtyProgram::TPos two = Term->Find("2  Chapter Two"), one = Term->Find("1  Chapter One");
    EXPECT_NE(Term->Cell(two.X, two.Y).PcAttr(), Term->Cell(one.X, one.Y).PcAttr()) << Term->ScreenText();
    Term->SendKey(TKey::Down);
    Term->SendKey(TKey::Enter);
    ASSERT_TRUE(shows(3, "Chapter Three")) << Term->ScreenText();
    EXPECT_FALSE(Term->ScreenContains("5  Chapter Five")) << Term->ScreenText();

    // Esc closes the list and changes nothing.
    Term->SendKey(TKey::Down);
    ASSERT_TRUE(Term->WaitFor([&] { return TextRow(TopRow).find("Chapter Three") == std::string::npos; }, 3000));
    const std::string top = TextRow(TopRow);
    Term->Send("t");
    ASSERT_TRUE(Term->WaitForScreen("5  Chapter Five", 3000)) << Term->ScreenText();
    Term->SendKey(TKey::Esc);
    ASSERT_TRUE(Term->WaitFor([&] { return !Term->ScreenContains("5  Chapter Five"); }, 3000)) << Term->ScreenText();
    Term->WaitQuiet(100, 2000);
    EXPECT_EQ(TextRow(TopRow), top);
    EXPECT_NE(Term->Row(1).find("GLIMWORT.003"), std::string::npos) << Term->ScreenText();

    // Chapter 0's own list: a double click on a line of it.
    Term->Send(Key::F(7));
    ASSERT_TRUE(Term->WaitForScreen("Select Chapter", 3000)) << Term->ScreenText();
    Term->SendKey(TKey::Backspace);
    Term->Send("0");
    Term->SendKey(TKey::Enter);
    ASSERT_TRUE(Term->WaitForScreen("4  Chapter Four", 5000)) << Term->ScreenText();
    const TPtyProgram::TPos four = Term->Find("4  Chapter Four");
    Term->Send(MouseClick(four.X + 5, four.Y) + MouseClick(four.X + 5, four.Y));
    ASSERT_TRUE(shows(4, "Chapter Four")) << Term->ScreenText();
    Quit();
}

TEST_F(MadeBookRun, ABookInADirectoryOfItsOwnSavesNothingAtExit) {
    const fs::path own = Scratch / "own";
    fs::create_directory(own);
    for (int c = 0; c < 2; ++c) {
        std::ofstream out(own / ("GLIMWORT.00" + std::to_string(c)), std::ios::binary);
        for (int i = 1; i <= 40; ++i) out << "Own chapter " << c << " line " << i << "\r\n";
    }
    Open({own.string()}, Env(), "GLIMWORT.000", "Own chapter 0 line 1");
    Term->Send(Key::F(9));
    ASSERT_TRUE(Term->WaitForText("GLIMWORT.001", 5000));
    for (int i = 0; i < 5; ++i) Term->SendKey(TKey::Down);
    ASSERT_TRUE(Term->WaitFor([&] { return TextRow(TopRow).rfind("Own chapter 1 line 6", 0) == 0; }, 5000))
        << Term->ScreenText();
    Quit();
    EXPECT_FALSE(fs::exists(own / "GLIMWORT.BMK"));
    EXPECT_FALSE(fs::exists(Cache));
}

TEST_F(MadeBookRun, AHangupOrSIGTERMWhileWaitingKeepsThePlace) {
    // A hangup signal stands for the terminal's end: that also makes the
    // input end, which may be seen first, and the signal then comes while the
    // reader no longer waits (the terminal driver ends it at once then).
    // The first run goes from chapter 0 to 2, the next from the place kept there to 3.
    int chapter = 0;
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        Open({Epub.string()}, Env(), "GLIMWORT.00" + std::to_string(chapter), "Chapter");
        const int from = chapter;
        chapter = chapter == 0 ? 2 : chapter + 1;
        const std::string name = "GLIMWORT.00" + std::to_string(chapter);
        for (int c = from; c < chapter; ++c) {
            Term->Send(Key::F(9));
            ASSERT_TRUE(Term->WaitForText("GLIMWORT.00" + std::to_string(c + 1), 5000)) << Term->ScreenText();
        }
        ASSERT_TRUE(Term->WaitForText(name, 5000)) << Term->ScreenText();
        // The heading, its underline and a blank line, then the verses.
        for (int i = 0; i < 4; ++i) Term->SendKey(TKey::Down);
        ASSERT_TRUE(Term->WaitFor([&] { return TextRow(TopRow).find("verse 2") != std::string::npos; }, 5000))
            << Term->ScreenText();
        Term->WaitQuiet(100, 2000);
        // The place is kept for a signal that comes while the reader waits
        // for input; one that comes while it works (its clock, on a busy
        // machine) ends it at once. So the signal goes once it waits.
        ASSERT_TRUE(Term->WaitFor([&] { return WaitsForInput(Term->Pid()); }, 5000));
        kill(Term->Pid(), signal);
        const TPtyExit e = Term->WaitExit(5000);
        EXPECT_TRUE(e.Exited && e.Code == 128 + signal) << e.Describe();
        const std::string record = ReadFile(StateBookmark());
        ASSERT_EQ(record.size(), 96u);
        EXPECT_EQ(record[0], chapter) << e.Describe();
        EXPECT_EQ(record[4], 4);
    }
}

TEST_F(MadeBookRun, EachDocumentHasItsOwnBookAndABookMissingItsChaptersIsMadeAgain) {
    fs::create_directory(Scratch / "other");
    const fs::path twin = Scratch / "other" / Epub.filename();
    fs::copy_file(Epub, twin);
    MakeOnly(Epub);
    MakeOnly(twin);
    std::vector<fs::path> books;
    for (const auto& e : fs::directory_iterator(Cache / "quirestack-reader")) books.push_back(e.path());
    ASSERT_EQ(books.size(), 2u) << "one book a document, even of the same name";
    for (const fs::path& b : books) EXPECT_TRUE(fs::exists(b / "w78" / "GLIMWORT.005")) << b;

    const fs::path book = books[0];
    fs::remove(book / "w78" / "GLIMWORT.000");
    MakeOnly(ReadFile(book / "made-from").find(twin.string()) != std::string::npos ? twin : Epub);
    EXPECT_TRUE(fs::exists(book / "w78" / "GLIMWORT.000"));
}

// A read-only file system of its own, unmounted at the end.
struct TReadOnlyDisk {
    explicit TReadOnlyDisk(const fs::path& at) : At(at) {
        fs::create_directories(At);
        Mounted = mount("tmpfs", At.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    }
    ~TReadOnlyDisk() {
        if (Mounted) umount2(At.c_str(), MNT_DETACH);
    }
    fs::path At;
    bool Mounted = false;
};

TEST_F(MadeBookRun, FailuresSayWhyEndWithOneAndLeaveNothingAndTheTerminalUntouched) {
    const fs::path fifo = Scratch / "pipe.epub", odd = Scratch / "notes.xyz";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    WriteFile(odd, "\x01\x02 not a document");
    const fs::path broken = Scratch / "broken.epub";
    WriteFile(broken, "PK\x03\x04 mimetypeapplication/epub+zip and then nothing of a ZIP");
    TReadOnlyDisk disk(Scratch / "readonly");
    struct TCase {
        const char* Name;
        fs::path File;
        std::vector<std::string> Env;
        std::string Message;
    };
    std::vector<TCase> cases = {
        {"unreadable", fifo, Env(), "reader: " + fifo.string() + ": Not a regular file"},
        {"misspelt", Scratch / "heron-keepr.epub", Env(),
         "reader: " + (Scratch / "heron-keepr.epub").string() + ": No such file or directory\r\n"},
        {"unknown kind", odd, Env(), "reader: cannot tell what kind of file " + odd.string() + " is"},
        {"pandoc failing", broken, Env(), "reader: "},
        {"no pandoc", Epub, Env((Scratch / "no-programs").string()),
         "reader: EPUB is read through pandoc, which is not installed"},
    };
    if (disk.Mounted)
        cases.push_back({"cache not writable",
                         Epub,
                         {"XDG_CACHE_HOME=" + (disk.At / "cache").string()},
                         "reader: cannot make the directory " + (disk.At / "cache").string()});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start(READER_PATH, {c.File.string()}, c.Env, Scratch.string())) << t.Error();
        const TPtyExit e = t.WaitExit(10000);
        EXPECT_TRUE(e.Exited && e.Code == 1) << e.Describe();
        EXPECT_EQ(t.Output().rfind(c.Message, 0), 0u) << t.Output();
        EXPECT_EQ(t.Output().find('\x1b'), std::string::npos) << "the terminal was touched";
        EXPECT_TRUE(t.TerminalRestored()) << t.ModesLeftOn();
        EXPECT_FALSE(fs::exists(Cache)) << "a directory was left";
    }
    if (!disk.Mounted) GTEST_SKIP() << "no tmpfs can be mounted here for the read-only cache";
}

TEST_F(MadeBookRun, AnUnusableTerminalEndsTheRunAtOnceBeforeAnyMaking) {
    const fs::path bin = Scratch / "bin", ran = Scratch / "pandoc-ran";
    fs::create_directory(bin);
    WriteFile(bin / "pandoc", "#!/bin/sh\ntouch '" + ran.string() + "'\nexec sleep 30\n");
    fs::permissions(bin / "pandoc", fs::perms::owner_all);
    const std::string path = "PATH=" + bin.string() + ":/usr/bin:/bin";
    const std::string hint = "; set TERM to your terminal's name, e.g. xterm-256color\r\n";
    struct {
        const char* Name;
        const char* Program;
        std::vector<std::string> Args;
        std::vector<std::string> Env;
        std::string Message;
    } cases[] = {
        {"unknown TERM",
         READER_PATH,
         {Epub.string()},
         {"TERM=no-such-terminal"},
         "reader: cannot use the terminal (TERM=no-such-terminal): the terminal database does not know it" + hint},
        {"dumb",
         READER_PATH,
         {Epub.string()},
         {"TERM=dumb"},
         "reader: cannot use the terminal (TERM=dumb): it cannot place the cursor" + hint},
        {"no terminal",
         "/bin/sh",
         {"-c", "exec \"$0\" \"$1\" >/dev/null </dev/null", READER_PATH, Epub.string()},
         {},
         "reader: cannot use the terminal: the reader runs only on a terminal.\r\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Env.push_back(path);
        c.Env.push_back("XDG_CACHE_HOME=" + Cache.string());
        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start(c.Program, c.Args, c.Env, Scratch.string())) << t.Error();
        const TPtyExit e = t.WaitExit(3000);
        EXPECT_TRUE(e.Exited && e.Code == 1) << e.Describe();
        EXPECT_EQ(t.Output(), c.Message);
        EXPECT_FALSE(fs::exists(ran)) << "pandoc was run";
        EXPECT_FALSE(fs::exists(Cache)) << "a directory was made";
    }
}

// A name that would set the window's title, a colour and clear the screen
// (ESC, BEL, a C1 CSI as UTF-8 and as a lone byte), in the progress line,
// a failure's message and the window: each shown as escapes, never sent.
TEST_F(MadeBookRun, ControlCharactersInANameOrAMessageNeverReachTheTerminal) {
    const std::string name =
        "esc\x1b]2;TITLE-SET\x07\x1b[31mred\xC2\x9B"
        "2J\x9B"
        "3J.md";
    const std::string shown = "esc\\x1b]2;TITLE-SET\\x07\\x1b[31mred\\u009b2J\\x9b3J.md";
    const fs::path document = Scratch / name;
    WriteFile(document, "# Chapter \x1b]2;IN-TEXT\x07 one\n\nSome text.\n\n# Two\n\nMore.\n");
    const fs::path bin = Scratch / "bin";
    fs::create_directory(bin);
    // Slow enough for the progress line; then, for the second run, a failure that says something hostile.
    WriteFile(bin / "pandoc", "#!/bin/sh\n[ -e '" + (Scratch / "fail").string() + "' ] && " +
                                  "{ printf 'pandoc: \\033]2;PANDOC-SET\\007 broke\\n' >&2; exit 3; }\n" +
                                  "sleep 1\nexec /usr/bin/pandoc \"$@\"\n");
    fs::permissions(bin / "pandoc", fs::perms::owner_all);
    const std::vector<std::string> env = Env(bin.string() + ":/usr/bin:/bin");
    const auto clean = [](const std::string& out) {
        for (const char* raw : {"\x1b]", "\x07", "\x1b[31mred", "\xC2\x9B", "\x9B"})
            EXPECT_EQ(out.find(raw), std::string::npos) << "sent raw: " << testing::PrintToString(std::string(raw));
    };

    TPtyProgram t(80, 25);
    ASSERT_TRUE(t.Start(READER_PATH, {document.string(), "QUICK"}, env, Scratch.string())) << t.Error();
    ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("GLIMWORT.000") != std::string::npos; }, 15000)) << t.ScreenText();
    EXPECT_NE(t.Output().find("reader: making a book of " + shown), std::string::npos) << t.Output();
    t.Send(Key::F(9));
    ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("GLIMWORT.001") != std::string::npos; }, 5000)) << t.ScreenText();
    EXPECT_TRUE(t.ScreenContains("]2;IN-TEXT")) << t.ScreenText();
    t.Send(Key::Alt('x'));
    EXPECT_TRUE(t.WaitExit(5000).Ok());
    clean(t.Output());

    WriteFile(Scratch / "fail", "");
    fs::last_write_time(document, fs::last_write_time(document) + std::chrono::seconds(10));
    TPtyProgram f(80, 25);
    ASSERT_TRUE(f.Start(READER_PATH, {document.string()}, env, Scratch.string())) << f.Error();
    EXPECT_EQ(f.WaitExit(5000).Code, 1);
    EXPECT_EQ(f.Output(), "reader: pandoc: \\x1b]2;PANDOC-SET\\x07 broke\r\n");
    clean(f.Output());
    // A path on the command line that names no book.
    TPtyProgram d(80, 25);
    ASSERT_TRUE(d.Start(READER_PATH, {(Scratch / name).string() + "/"}, env, Scratch.string())) << d.Error();
    EXPECT_EQ(d.WaitExit(5000).Code, 1);
    EXPECT_NE(d.Output().find(shown), std::string::npos) << d.Output();
    clean(d.Output());
}

// The memory message advises the option the reader itself takes; a pandoc
// killed by someone else is not said to have run out of memory.
TEST_F(MadeBookRun, PandocsEndIsToldAsItWasAndTheAdviceNamesTheReadersOwnOption) {
    const fs::path bin = Scratch / "bin";
    fs::create_directory(bin);
    struct {
        const char* Name;
        const char* Script;
        std::string Message;
    } cases[] = {
        {"out of memory", "echo 'pandoc: out of memory' >&2; exit 251",
         "reader: pandoc needed more memory than the limit of 4 GiB to read " + Epub.string() +
             "; --max-memory SIZE raises it (for example --max-memory 8G)\r\n"},
        {"SIGKILL from outside", "kill -KILL $$", "reader: pandoc was killed by signal 9 (Killed)\r\n"},
        {"SIGTERM from outside", "echo 'working' >&2; kill -TERM $$",
         "reader: pandoc was killed by signal 15 (Terminated): working\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(bin / "pandoc", "#!/bin/sh\n" + std::string(c.Script) + "\n");
        fs::permissions(bin / "pandoc", fs::perms::owner_all);
        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start(READER_PATH, {Epub.string()}, Env(bin.string() + ":/usr/bin:/bin"), Scratch.string()));
        const TPtyExit e = t.WaitExit(10000);
        EXPECT_TRUE(e.Exited && e.Code == 1) << e.Describe();
        EXPECT_EQ(t.Output(), c.Message);
    }
}

// The making child killed outright (no handler runs): pandoc dies with it.
TEST_F(MadeBookRun, PandocDiesWithAKilledMakingChild) {
    const fs::path bin = Scratch / "bin", pidFile = Scratch / "pandoc.pid";
    fs::create_directory(bin);
    WriteFile(bin / "pandoc", "#!/bin/sh\necho $$ $PPID > '" + pidFile.string() + "'\nexec sleep 30\n");
    fs::permissions(bin / "pandoc", fs::perms::owner_all);
    TPtyProgram t(80, 25);
    ASSERT_TRUE(t.Start(READER_PATH, {Epub.string()}, Env(bin.string() + ":/usr/bin:/bin"), Scratch.string()));
    ASSERT_TRUE(
        t.WaitFor([&] { return fs::exists(pidFile) && ReadFile(pidFile).find(' ') != std::string::npos; }, 5000));
    pid_t pandoc = 0, maker = 0;
    std::istringstream(ReadFile(pidFile)) >> pandoc >> maker;
    ASSERT_GT(pandoc, 0);
    ASSERT_GT(maker, 0);
    ASSERT_NE(maker, t.Pid());
    kill(maker, SIGKILL);
    EXPECT_TRUE(t.WaitFor([&] { return !Alive(pandoc); }, 3000)) << "pandoc runs on as an orphan";
    EXPECT_TRUE(t.WaitExit(5000).Exited);
    EXPECT_FALSE(fs::exists(Cache)) << "a directory was left";
}

TEST_F(MadeBookRun, ASignalWhilePandocWorksStopsItAndLeavesNothing) {
    // A pandoc that shows its process and waits, as a slow one would.
    const fs::path bin = Scratch / "bin", pidFile = Scratch / "pandoc.pid";
    fs::create_directory(bin);
    WriteFile(bin / "pandoc", "#!/bin/sh\necho $$ > '" + pidFile.string() + "'\nexec sleep 30\n");
    fs::permissions(bin / "pandoc", fs::perms::owner_all);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(pidFile);
        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start(READER_PATH, {Epub.string()}, Env(bin.string() + ":/usr/bin:/bin"), Scratch.string()));
        // The progress line comes after half a second, on a terminal.
        ASSERT_TRUE(t.WaitForText("reader: making a book of heron-keeper.epub", 5000)) << t.ScreenText();
        ASSERT_TRUE(t.WaitFor([&] { return fs::exists(pidFile) && fs::file_size(pidFile) > 0; }, 5000));
        const pid_t pandoc = std::atoi(ReadFile(pidFile).c_str());
        ASSERT_GT(pandoc, 0);
        kill(t.Pid(), signal);
        const TPtyExit e = t.WaitExit(5000);
        EXPECT_TRUE(e.Exited && e.Code == 128 + signal) << e.Describe();
        EXPECT_TRUE(t.WaitFor([&] { return !Alive(pandoc); }, 3000)) << "pandoc still runs";
        EXPECT_FALSE(fs::exists(Cache)) << "a directory was left";
        EXPECT_EQ(t.Output().find("\x1b[?1049h"), std::string::npos) << "the terminal was taken";
    }
    // Standard error that is no terminal gets no progress line.
    fs::remove(pidFile);
    const fs::path errors = Scratch / "errors.txt";
    TPtyProgram t(80, 25);
    ASSERT_TRUE(t.Start("/bin/sh", {"-c", "exec \"$0\" \"$1\" 2>\"$2\"", READER_PATH, Epub.string(), errors.string()},
                        Env(bin.string() + ":/usr/bin:/bin"), Scratch.string()));
    ASSERT_TRUE(t.WaitFor([&] { return fs::exists(pidFile) && fs::file_size(pidFile) > 0; }, 5000));
    t.Pump(1000);
    kill(t.Pid(), SIGTERM);
    EXPECT_EQ(t.WaitExit(5000).Code, 128 + SIGTERM);
    EXPECT_EQ(ReadFile(errors), "");
    EXPECT_FALSE(fs::exists(Cache));
}

}   // namespace

namespace {

// Readers of one document at once, through its changes: a book in use is
// never pulled away, one making serves readers started together, and the
// place kept is the newest version's, naming a chapter that book has.
TEST_F(MadeBookRun, ReadersAtOnceKeepTheirBooksWholeAndTheNewestPlace) {
    const fs::path bin = Scratch / "bin", runs = Scratch / "pandoc-runs";
    fs::create_directory(bin);
    // A slow pandoc, so that a second reader comes while the first makes the book.
    WriteFile(bin / "pandoc", "#!/bin/sh\necho run >> '" + runs.string() + "'\nsleep 1\nexec /usr/bin/pandoc \"$@\"\n");
    fs::permissions(bin / "pandoc", fs::perms::owner_all);
    const fs::path md = Scratch / "notes.md";
    const auto writeChapters = [&](int count) {
        std::ofstream out(md);
        for (int c = 1; c <= count; ++c) out << "# Part " << c << "\n\nThe text of part " << c << ".\n\n";
    };
    std::vector<std::string> env = Env(bin.string() + ":/usr/bin:/bin");
    env.push_back("XDG_STATE_HOME=" + (Scratch / "state").string());
    const auto start = [&](TPtyProgram& t) {
        ASSERT_TRUE(t.Start(READER_PATH, {md.string(), "QUICK"}, env, Scratch.string())) << t.Error();
    };
    const auto shows = [](TPtyProgram& t, int chapter) {
        return t.WaitFor([&] { return t.Row(1).find("GLIMWORT.00" + std::to_string(chapter)) != std::string::npos; },
                         15000);
    };
    // Reads on from the chapter shown to the last (F9 until it is not found), then Alt-X.
    const auto readToEnd = [&](TPtyProgram& t, int from, int last) {
        for (int c = from + 1; c <= last; ++c) {
            t.Send(Key::F(9));
            ASSERT_TRUE(shows(t, c)) << t.ScreenText();
        }
        t.Send(Key::Alt('x'));
        const TPtyExit e = t.WaitExit(5000);
        EXPECT_TRUE(e.Ok()) << e.Describe();
        EXPECT_EQ(t.ScreenText().find("could not"), std::string::npos) << t.ScreenText();
    };
    const auto keptChapter = [&] {
        std::string record;
        for (const auto& e : fs::recursive_directory_iterator(Scratch / "state"))
            if (e.path().filename() == "GLIMWORT.BMK") record = ReadFile(e.path());
        return record.size() == 96 ? record[0] : -1;
    };
    const auto pandocRuns = [&] {
        const std::string text = ReadFile(runs);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };

    // Two readers started together on a new document: one making, one book.
    writeChapters(3);
    {
        TPtyProgram a(80, 25), b(80, 25);
        start(a);
        start(b);
        ASSERT_TRUE(shows(a, 0)) << a.ScreenText();
        ASSERT_TRUE(shows(b, 0)) << b.ScreenText();
        EXPECT_EQ(pandocRuns(), 1);
        readToEnd(a, 0, 3);
        readToEnd(b, 0, 3);
    }
    EXPECT_EQ(keptChapter(), 3);

    // A reader open while the document changes and a second reader starts,
    // ending in either order; then the next start.
    for (const bool olderEndsFirst : {true, false}) {
        SCOPED_TRACE(olderEndsFirst ? "the older reader ends first" : "the newer reader ends first");
        const int before = olderEndsFirst ? 3 : 4, after = before + 1;
        TPtyProgram older(80, 25), newer(80, 25);
        start(older);
        ASSERT_TRUE(shows(older, before)) << older.ScreenText();   // at the place kept
        writeChapters(after);
        start(newer);
        ASSERT_TRUE(shows(newer, before)) << newer.ScreenText();   // the place, in the new book
        // The older reader's book is whole: its chapters still open.
        older.Send(Key::F(8));
        ASSERT_TRUE(shows(older, before - 1)) << older.ScreenText();
        older.Send(Key::F(9));
        ASSERT_TRUE(shows(older, before)) << older.ScreenText();
        if (olderEndsFirst) {
            readToEnd(older, before, before);
            readToEnd(newer, before, after);
        } else {
            readToEnd(newer, before, after);
            readToEnd(older, before, before);
        }
        EXPECT_EQ(keptChapter(), after) << "the newest version's place";
        TPtyProgram next(80, 25);
        start(next);
        ASSERT_TRUE(shows(next, after)) << next.ScreenText();
        EXPECT_EQ(next.ScreenText().find("could not"), std::string::npos) << next.ScreenText();
        next.Send(Key::Alt('x'));
        EXPECT_TRUE(next.WaitExit(5000).Ok());
        int versions = 0;
        for (const auto& e : fs::directory_iterator(Cache / "quirestack-reader")) versions += e.is_directory();
        EXPECT_EQ(versions, 1) << "an old version was left";
    }
}

}   // namespace

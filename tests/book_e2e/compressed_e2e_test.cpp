// SPDX-License-Identifier: MIT
// A compressed book in the real program: the imploded sample book, read by
// the reader copy the build patched for compressed chapters, against the
// plain sample book read by the plain reader.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include "platform/dcl/dcl.h"
#include "tests/harness/files.h"
#include "tests/harness/ptyprogram.h"
#include "tests/harness/samplebook.h"
#include "tests/harness/scratchdir.h"
#include "tests/harness/tmpfsmount.h"

namespace fs = std::filesystem;

namespace {

struct TBook {
    fs::path Dir;
    fs::path RunIn;   // where the program runs, when not in Dir
    std::unique_ptr<TPtyProgram> Pty = std::make_unique<TPtyProgram>(80, 25);

    explicit TBook(const fs::path& from) {
        Dir = MakeScratchDir("compressed-e2e-");
        if (!from.empty()) CopyChapterFiles(from, Dir);
    }
    ~TBook() {
        Pty.reset();
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    // Starts the program and closes the notice; waits for text (chapter 0's
    // title line, unless told otherwise).
    bool Start(const std::string& program, const std::string& text = "THE GLIMWORT LEDGER",
               const std::vector<std::string>& env = {}) {
        if (!Pty->Start(program, {}, env, (RunIn.empty() ? Dir : RunIn).string()) ||
            !Pty->WaitForText("CopyRight Notice", 15000))
            return false;
        Pty->SendKey(TKey::Enter);
        const bool shown = Pty->WaitForText(text, 5000);
        Pty->WaitQuiet(100, 2000);
        return shown;
    }
    // Sends keys and waits for text, then for the screen to be still.
    bool Keys(const std::string& keys, const std::string& text) {
        Pty->Send(keys);
        const bool shown = Pty->WaitForText(text, 5000);
        Pty->WaitQuiet(50, 2000);
        return shown;
    }
    // The desktop rows (1 to 23): the menu bar and the status line hold the
    // clock and the memory figure, which differ between two runs.
    std::string Desktop() const {
        std::string rows;
        for (int y = 1; y < 24; ++y) rows += Pty->Row(y) + '\n';
        return rows;
    }
    std::string Read(const std::string& name) const { return ReadFile(Dir / name); }
    // Whether the program has StormLib mapped, which no program of ours loads.
    bool MapsCompressionLibrary() const {
        return ReadFile("/proc/" + std::to_string(Pty->Pid()) + "/maps").find("/libstorm.so") != std::string::npos;
    }
    bool Quit() {
        Pty->Send(Key::Alt('x'));
        return Pty->WaitExit(5000).Ok();
    }
};

TEST(CompressedBook, ReadsLikeThePlainBookAndKeepsTheLastChapterInTheWorkFile) {
    TBook plain(SAMPLE_BOOK_DIR), packed(SAMPLE_COMPRESSED_DIR);
    ASSERT_NE(plain.Read("GLIMWORT.001"), packed.Read("GLIMWORT.001"));
    ASSERT_TRUE(plain.Start(READER_PATH)) << plain.Pty->ScreenText();
    ASSERT_TRUE(packed.Start(READER_COMPRESSED_PATH)) << packed.Pty->ScreenText();
    EXPECT_EQ(packed.Desktop(), plain.Desktop());
    EXPECT_EQ(packed.Read("READER.WRK"), plain.Read("GLIMWORT.000"));

    struct {
        std::string Keys;
        std::string Text;   // stands on screen once the keys have acted
        const char* Chapter;   // the work file holds it afterwards
    } steps[] = {
        {Key::F(9), "CHAPTER ONE", "GLIMWORT.001"},
        {plain.Pty->KeyBytes(TKey::PgDn), "GLIMWORT.001", "GLIMWORT.001"},
        {Key::F(9), "CHAPTER TWO", "GLIMWORT.002"},
        {Key::F(7) + "\x7f\x7f\x7f"
                     "3\r",
         "CHAPTER THREE", "GLIMWORT.003"},
        {plain.Pty->KeyBytes(TKey::PgDn, kmCtrl), "GLIMWORT.003", "GLIMWORT.003"},
        {Key::F(8), "CHAPTER TWO", "GLIMWORT.002"},
        {Key::F(7) + "\x7f\x7f\x7f"
                     "5\r",
         "CHAPTER FIVE", "GLIMWORT.005"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Text + " after keys for " + s.Chapter);
        ASSERT_TRUE(plain.Keys(s.Keys, s.Text)) << plain.Pty->ScreenText();
        ASSERT_TRUE(packed.Keys(s.Keys, s.Text)) << packed.Pty->ScreenText();
        EXPECT_EQ(packed.Desktop(), plain.Desktop());
        EXPECT_EQ(packed.Read("READER.WRK"), plain.Read(s.Chapter));
    }
    EXPECT_FALSE(fs::exists(plain.Dir / "READER.WRK"));
    EXPECT_TRUE(plain.Quit());
    EXPECT_TRUE(packed.Quit());
    // The work file stays after the run.
    EXPECT_EQ(packed.Read("READER.WRK"), plain.Read("GLIMWORT.005"));
}

TEST(CompressedBook, TheReaderNeverLoadsTheCompressionLibrary) {
    // Explode is the reader's own; only the tools implode, with the library.
    TBook packed(SAMPLE_COMPRESSED_DIR);
    ASSERT_TRUE(packed.Start(READER_COMPRESSED_PATH)) << packed.Pty->ScreenText();
    // Chapter 1 is expanded first, so a library loaded on demand would be mapped by the time of
    // the check.
    ASSERT_TRUE(packed.Keys(Key::F(9), "CHAPTER ONE")) << packed.Pty->ScreenText();
    EXPECT_FALSE(packed.MapsCompressionLibrary());
    EXPECT_TRUE(packed.Quit());
}

TEST(CompressedBook, AWorkFileThatCannotBeMadeRefusesTheWindow) {
    TBook packed(SAMPLE_COMPRESSED_DIR);
    // A directory that bears the work file's name keeps a file from being made there, whatever
    // rights the test runs with.
    fs::create_directory(packed.Dir / "READER.WRK");
    ASSERT_TRUE(packed.Start(READER_COMPRESSED_PATH, "Cannot open file")) << packed.Pty->ScreenText();
    // The box wraps the long name: the text column of its rows, read on, names it.
    const TPtyProgram::TPos at = packed.Pty->Find("Cannot open file");
    std::string text;
    // Joins four rows of 35 columns from where the message starts. With the blanks taken out, the
    // place where the box breaks the path no longer matters.
    for (int y = at.Y; y < at.Y + 4; ++y)
        for (int x = at.X; x < at.X + 35; ++x) text += packed.Pty->Cell(x, y).Text;
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    EXPECT_EQ(text, "Cannotopenfile" + (packed.Dir / "READER.WRK").string() + ".") << packed.Pty->ScreenText();
    packed.Pty->SendKey(TKey::Enter);
    ASSERT_TRUE(packed.Pty->WaitFor([&] { return !packed.Pty->ScreenContains("Cannot open file"); }, 5000));
    // Chapter 0 needs the work file too, so no chapter window may be open behind the box.
    EXPECT_FALSE(packed.Pty->ScreenContains("THE GLIMWORT LEDGER"));
    EXPECT_TRUE(packed.Quit());
}

// Writes name imploded from count bytes of line over and over, without
// holding the text: the library pulls it a block at a time.
bool WriteImplodedRepeat(const fs::path& name, const std::string& line, uint64_t count) {
    struct TSource {
        const std::string& Line;
        uint64_t Left;
        std::size_t At = 0;
        FILE* Out;
    } source{line, count, 0, std::fopen(name.c_str(), "wb")};
    if (!source.Out) return false;
    auto read = [](char* buf, unsigned int* size, void* param) -> unsigned int {
        auto* s = static_cast<TSource*>(param);
        unsigned int n = 0;
        while (n < *size && s->Left > 0) {
            buf[n++] = s->Line[s->At];
            s->At = (s->At + 1) % s->Line.size();
            --s->Left;
        }
        return n;
    };
    auto write = [](char* buf, unsigned int* size, void* param) {
        std::fwrite(buf, 1, *size, static_cast<TSource*>(param)->Out);
    };
    const unsigned code = dcl::ImplodeStream(read, write, &source, dcl::dcBinary, 4096);
    return std::fclose(source.Out) == 0 && code == dcl::dcOk;
}

// The largest of READER.WRK and the temporary files beside it.
uintmax_t LargestWorkFile(const fs::path& dir) {
    // The match is on the start of the name, so temporary files such as READER.WRK.123-0 count as
    // well.
    uintmax_t largest = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind("READER.WRK", 0) == 0) largest = std::max(largest, e.file_size(ec));
    return largest;
}

TEST(CompressedBook, AChapterPastTheLinesAWindowHoldsIsRefusedAtOnce) {
    TBook packed(SAMPLE_COMPRESSED_DIR);
    // 200 MB of text in 5 million lines, imploded to about 1.5 MB.
    const std::string line = "A line of a chapter that never ends.\r\n";
    ASSERT_TRUE(WriteImplodedRepeat(packed.Dir / "GLIMWORT.001", line, 200ull << 20));
    const uintmax_t capText = 32767 * line.size();
    ASSERT_TRUE(packed.Start(READER_COMPRESSED_PATH)) << packed.Pty->ScreenText();
    const auto t0 = std::chrono::steady_clock::now();
    packed.Pty->Send(Key::F(9));
    uintmax_t largest = 0;
    ASSERT_TRUE(packed.Pty->WaitFor(
        [&] {
            largest = std::max(largest, LargestWorkFile(packed.Dir));
            return packed.Pty->ScreenContains("is too long");
        },
        10000))
        << packed.Pty->ScreenText();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    largest = std::max(largest, LargestWorkFile(packed.Dir));
    EXPECT_LE(largest, capText);
    // READER.WRK still holds the chapter before, whole.
    EXPECT_EQ(packed.Read("READER.WRK"), TBook(SAMPLE_BOOK_DIR).Read("GLIMWORT.000"));
    packed.Pty->SendKey(TKey::Enter);
    EXPECT_TRUE(packed.Keys(Key::F(7) + "\x7f\x7f\x7f"
                                        "2\r",
                            "CHAPTER TWO"))
        << packed.Pty->ScreenText();
    EXPECT_TRUE(packed.Quit());
}

TEST(CompressedBook, EscStopsASlowExpansionAndTheReaderGoesOn) {
    TBook packed(SAMPLE_COMPRESSED_DIR);
    // About 150 blocks of compressed input at 100 ms each: 15 s unless stopped.
    std::string text;
    for (uint32_t i = 1, state = 7; text.size() < 600000; ++i) {
        text += "Line " + std::to_string(i) + ":";
        for (int w = 0; w < 8; ++w) {
            state = state * 1103515245u + 12345u;
            text += ' ' + std::to_string(state >> 8);
        }
        text += "\r\n";
    }
    std::string bytes;
    ASSERT_EQ(dcl::Implode(text, dcl::dcAscii, 4096, bytes), dcl::dcOk);
    ASSERT_GT(bytes.size(), 250000u);
    WriteFile(packed.Dir / "GLIMWORT.001", bytes);
    ASSERT_TRUE(packed.Start(READER_SLOW_COMPRESSED_PATH, "THE GLIMWORT LEDGER", {"READER_SLOW_EXPANSION_MS=100"}))
        << packed.Pty->ScreenText();
    packed.Pty->Send(Key::F(9));
    ASSERT_TRUE(packed.Pty->WaitForText("Loading next Chapter", 3000)) << packed.Pty->ScreenText();
    ASSERT_TRUE(packed.Pty->WaitForText("Esc stops", 3000)) << packed.Pty->ScreenText();
    const auto t0 = std::chrono::steady_clock::now();
    packed.Pty->SendKey(TKey::Esc);
    ASSERT_TRUE(packed.Pty->WaitForText("The expansion of GLIMWORT.001", 3000)) << packed.Pty->ScreenText();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_TRUE(packed.Pty->ScreenContains("stopped.")) << packed.Pty->ScreenText();
    packed.Pty->SendKey(TKey::Enter);
    ASSERT_TRUE(packed.Pty->WaitFor([&] { return !packed.Pty->ScreenContains("stopped."); }, 3000));
    EXPECT_TRUE(packed.Pty->ScreenContains("THE GLIMWORT LEDGER"));
    EXPECT_EQ(packed.Read("READER.WRK"), TBook(SAMPLE_BOOK_DIR).Read("GLIMWORT.000"));
    EXPECT_LE(LargestWorkFile(packed.Dir), packed.Read("READER.WRK").size());
    // The reader goes on: a small chapter still opens, slowly as it is.
    EXPECT_TRUE(packed.Keys(Key::F(7) + "\x7f\x7f\x7f"
                                        "2\r",
                            "CHAPTER TWO"))
        << packed.Pty->ScreenText();
    EXPECT_TRUE(packed.Quit());
}

TEST(CompressedBook, ATemporaryFileThatAKilledReaderLeftIsRemovedByTheNextExpansion) {
    TBook packed(SAMPLE_COMPRESSED_DIR);
    std::string text;
    for (int i = 0; text.size() < 400000; ++i) text += "Line " + std::to_string(i * 7919 % 100003) + " of many.\r\n";
    std::string bytes;
    ASSERT_EQ(dcl::Implode(text, dcl::dcBinary, 4096, bytes), dcl::dcOk);
    WriteFile(packed.Dir / "GLIMWORT.001", bytes);
    ASSERT_TRUE(packed.Start(READER_SLOW_COMPRESSED_PATH, "THE GLIMWORT LEDGER", {"READER_SLOW_EXPANSION_MS=200"}))
        << packed.Pty->ScreenText();
    packed.Pty->Send(Key::F(9));
    ASSERT_TRUE(packed.Pty->WaitForText("Esc stops", 5000)) << packed.Pty->ScreenText();
    const pid_t first = packed.Pty->Pid();
    // SIGTERM would stop the expansion and take its file away; SIGKILL leaves it.
    ASSERT_EQ(kill(first, SIGKILL), 0);
    packed.Pty->WaitExit(5000);
    auto workFiles = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(packed.Dir))
            if (e.path().filename().string().rfind("READER.WRK", 0) == 0) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    // READER.WRK is still chapter 0's, whole.
    EXPECT_EQ(packed.Read("READER.WRK"), TBook(SAMPLE_BOOK_DIR).Read("GLIMWORT.000"));
    const std::string left = "READER.WRK." + std::to_string(first) + "-0";
    ASSERT_EQ(workFiles(), (std::vector<std::string>{"READER.WRK", left}));
    // A temporary file of a reader still running stays.
    WriteFile(packed.Dir / ("READER.WRK." + std::to_string(getpid()) + "-7"), "in use");
    packed.Pty = std::make_unique<TPtyProgram>(80, 25);
    ASSERT_TRUE(packed.Start(READER_COMPRESSED_PATH)) << packed.Pty->ScreenText();
    EXPECT_EQ(workFiles(), (std::vector<std::string>{"READER.WRK", "READER.WRK." + std::to_string(getpid()) + "-7"}));
    EXPECT_TRUE(packed.Quit());
}

TEST(CompressedBook, AReadOnlyBookReadsChapterAfterChapterWithTheWorkFileInTheUsersDirectory) {
    TBook plain(SAMPLE_BOOK_DIR), packed("");
    TTmpfsMount disk(packed.Dir / "disk", "4m");
    if (!disk.Mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    CopyChapterFiles(SAMPLE_COMPRESSED_DIR, disk.At);
    ASSERT_TRUE(disk.MakeReadOnly());
    const fs::path runtime = packed.Dir / "run";
    fs::create_directory(runtime);
    packed.RunIn = disk.At;
    ASSERT_TRUE(packed.Start(READER_COMPRESSED_PATH, "THE GLIMWORT LEDGER", {"XDG_RUNTIME_DIR=" + runtime.string()}))
        << packed.Pty->ScreenText();
    ASSERT_TRUE(plain.Start(READER_PATH)) << plain.Pty->ScreenText();
    auto workFile = [&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(runtime / "quirestack-reader", ec))
            if (fs::exists(e.path() / "READER.WRK")) return e.path() / "READER.WRK";
        return fs::path();
    };
    for (const char* chapter : {"CHAPTER ONE", "CHAPTER TWO", "CHAPTER THREE"}) {
        SCOPED_TRACE(chapter);
        ASSERT_TRUE(plain.Keys(Key::F(9), chapter)) << plain.Pty->ScreenText();
        ASSERT_TRUE(packed.Keys(Key::F(9), chapter)) << packed.Pty->ScreenText();
        EXPECT_EQ(packed.Desktop(), plain.Desktop());
    }
    const fs::path work = workFile();
    ASSERT_FALSE(work.empty());
    EXPECT_EQ(ReadFile(work), plain.Read("GLIMWORT.003"));
    EXPECT_EQ(fs::status(work.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(disk.At / "READER.WRK"));
    EXPECT_TRUE(plain.Quit());
    EXPECT_TRUE(packed.Quit());
}

TEST(CompressedBook, TwoReadersInOneBookEachShowTheirOwnChapter) {
    TBook first(SAMPLE_COMPRESSED_DIR);
    TBook second("");
    second.RunIn = first.Dir;   // one book directory
    const std::vector<std::string> slow = {"READER_SLOW_EXPANSION_MS=40"};
    ASSERT_TRUE(first.Start(READER_SLOW_COMPRESSED_PATH, "THE GLIMWORT LEDGER", slow)) << first.Pty->ScreenText();
    ASSERT_TRUE(second.Start(READER_SLOW_COMPRESSED_PATH, "THE GLIMWORT LEDGER", slow)) << second.Pty->ScreenText();
    // Both expansions under way at once, each writing its own temporary file.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        first.Pty->Send(Key::F(7) +
                        "\x7f\x7f\x7f"
                        "3\r");
        second.Pty->Send(Key::F(7) +
                         "\x7f\x7f\x7f"
                         "5\r");
        ASSERT_TRUE(first.Pty->WaitForText("CHAPTER THREE", 10000)) << first.Pty->ScreenText();
        ASSERT_TRUE(second.Pty->WaitForText("CHAPTER FIVE", 10000)) << second.Pty->ScreenText();
        first.Pty->WaitQuiet(50, 2000);
        second.Pty->WaitQuiet(50, 2000);
        EXPECT_FALSE(first.Pty->ScreenContains("CHAPTER FIVE"));
        EXPECT_FALSE(second.Pty->ScreenContains("CHAPTER THREE"));
        EXPECT_FALSE(first.Pty->ScreenContains("Cannot open"));
        EXPECT_FALSE(second.Pty->ScreenContains("Cannot open"));
    }
    EXPECT_TRUE(first.Quit());
    EXPECT_TRUE(second.Quit());
    const std::string work = first.Read("READER.WRK");
    TBook plain(SAMPLE_BOOK_DIR);
    EXPECT_TRUE(work == plain.Read("GLIMWORT.003") || work == plain.Read("GLIMWORT.005"));
    int files = 0;
    for (const auto& e : fs::directory_iterator(first.Dir))
        files += e.path().filename().string().rfind("READER.WRK", 0) == 0;
    EXPECT_EQ(files, 1);   // no temporary file left
}

}   // namespace

// A resize while a chapter expands is applied once the expansion is done, to
// the new window as to the rest: the screen is the one a reader started at
// the new size draws.
TEST(CompressedBook, AResizeDuringAnExpansionReachesEveryWindowWhenItEnds) {
    // The desktop rows: the menu bar holds the clock, the status line the memory figure.
    const auto desktop = [](const TPtyProgram& t) {
        std::string rows;
        for (int y = 1; y < t.Rows() - 1; ++y) rows += t.Row(y) + '\n';
        return rows;
    };
    const auto open = [](TPtyProgram& t, const std::string& program, const fs::path& dir) {
        ASSERT_TRUE(t.Start(program, {"QUICK"}, {"READER_SLOW_EXPANSION_MS=400"}, dir.string())) << t.Error();
        ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("GLIMWORT.000") != std::string::npos; }, 10000))
            << t.ScreenText();
        t.Send(Key::F(9));
        ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("GLIMWORT.001") != std::string::npos; }, 10000))
            << t.ScreenText();
        t.Send(Key::F(9));
    };
    TBook fresh(SAMPLE_COMPRESSED_DIR);
    fresh.Pty = std::make_unique<TPtyProgram>(50, 15);
    open(*fresh.Pty, READER_COMPRESSED_PATH, fresh.Dir);
    ASSERT_TRUE(fresh.Pty->WaitFor([&] { return fresh.Pty->Row(1).find("GLIMWORT.002") != std::string::npos; }, 10000));
    fresh.Pty->WaitQuiet(200, 3000);
    for (const char* moment : {"Loading next Chapter", "Esc stops"}) {
        SCOPED_TRACE(moment);
        TBook resized(SAMPLE_COMPRESSED_DIR);
        open(*resized.Pty, READER_SLOW_COMPRESSED_PATH, resized.Dir);
        ASSERT_TRUE(resized.Pty->WaitForText(moment, 5000)) << resized.Pty->ScreenText();
        resized.Pty->Resize(50, 15);
        ASSERT_TRUE(
            resized.Pty->WaitFor([&] { return resized.Pty->Row(1).find("GLIMWORT.002") != std::string::npos; }, 10000))
            << resized.Pty->ScreenText();
        resized.Pty->WaitQuiet(200, 3000);
        EXPECT_EQ(desktop(*resized.Pty), desktop(*fresh.Pty));
        EXPECT_TRUE(resized.Quit());
    }
    EXPECT_TRUE(fresh.Quit());
}

// SPDX-License-Identifier: MIT
// An ending signal or the terminal's end while the reader is busy with a
// made book (a whole-book search, a chapter's expansion, printing) stops the work,
// keeps the place the reader was at and ends with 128 + the signal (129
// for a closed terminal). The compressed reader, slowed, makes the work last.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/harness/files.h"
#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

enum TWork { wSearch, wExpansion, wPrint };
enum TEnd { eTerm, eHup, eClose };

// The one bookmark kept under dir, wherever the reader keeps it.
std::string Bookmark(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.path().filename() == "GLIMWORT.BMK") return ReadFile(e.path());
    return "";
}

TEST(KeepsPlace, AnEndWhileSearchingExpandingOrPrintingKeepsThePlace) {
    const fs::path scratch = MakeScratchDir("keepsplace-e2e-");
    ASSERT_FALSE(scratch.empty());
    const fs::path document = scratch / "notes.txt";
    {
        std::ofstream out(document);
        for (int i = 1; i <= 6000; ++i) out << "Line " << i << " of the notes, with words enough to fill a block\n";
    }
    // The compressed reader puts a patched copy of itself into the book it
    // makes, with bookpatch from its own directory.
    const fs::path bin = scratch / "bin", reader = bin / "reader";
    fs::create_directory(bin);
    fs::copy_file(READER_SLOW_COMPRESSED_PATH, reader);
    fs::create_symlink(BOOKPATCH_PATH, bin / "bookpatch");
    struct {
        const char* Name;
        TWork Work;
        TEnd End;
        int Code;
    } cases[] = {
        {"SIGTERM while searching", wSearch, eTerm, 143},
        {"SIGHUP while searching", wSearch, eHup, 129},
        {"terminal closed while searching", wSearch, eClose, 129},
        {"SIGTERM while expanding", wExpansion, eTerm, 143},
        {"SIGHUP while expanding", wExpansion, eHup, 129},
        {"terminal closed while expanding", wExpansion, eClose, 129},
        {"SIGTERM while printing", wPrint, eTerm, 143},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path home = scratch / ("home" + std::to_string(run++));
        TPtyProgram t(80, 25);
        ASSERT_TRUE(
            t.Start(reader.string(), {document.string(), "QUICK"},
                    {"XDG_CACHE_HOME=" + (home / "cache").string(), "XDG_STATE_HOME=" + (home / "state").string(),
                     "READER_SLOW_EXPANSION_MS=300", "READER_LPT1=" + (home / "printer.out").string()},
                    scratch.string()))
            << t.Error();
        ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("GLIMWORT.000") != std::string::npos; }, 20000))
            << t.ScreenText();
        t.Send(Key::F(9));
        ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).find("GLIMWORT.001") != std::string::npos; }, 10000))
            << t.ScreenText();
        for (int i = 0; i < 3; ++i) t.SendKey(TKey::Down);
        ASSERT_TRUE(t.WaitFor([&] { return t.Row(2).find("Line 1004 ") != std::string::npos; }, 5000))
            << t.ScreenText();
        if (c.Work == wSearch) {
            t.Send("/");
            ASSERT_TRUE(t.WaitForText("Text to find", 5000)) << t.ScreenText();
            t.SendText("nowhere-in-it");
            t.SendKey(TKey::Tab);
            t.SendKey(TKey::Down);
            t.Send(" ");
            t.SendKey(TKey::Enter);
            ASSERT_TRUE(t.WaitForText("found so far", 5000)) << t.ScreenText();
        } else if (c.Work == wExpansion) {
            t.Send(Key::F(9));
            ASSERT_TRUE(t.WaitForText("Loading next Chapter", 5000)) << t.ScreenText();
        } else {
            t.Send(Key::F(5) +
                   "\x7f\x7f\x7f"
                   "1\r");   // Print Chapter 1: it expands the chapter again, slowly
            ASSERT_TRUE(t.WaitForText("Printing in Progress", 5000)) << t.ScreenText();
        }
        t.Pump(200);
        ASSERT_TRUE(t.Running()) << "the work was over too soon";
        if (c.End == eClose) t.CloseTerminal();
        else kill(t.Pid(), c.End == eTerm ? SIGTERM : SIGHUP);
        const TPtyExit e = t.WaitExit(5000);
        EXPECT_TRUE(e.Exited && e.Code == c.Code) << e.Describe();
        const std::string record = Bookmark(home);
        ASSERT_EQ(record.size(), 96u) << "no place kept";
        EXPECT_EQ(record[0], 1) << "chapter";
        EXPECT_EQ(record[4], 3) << "line";
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

}   // namespace

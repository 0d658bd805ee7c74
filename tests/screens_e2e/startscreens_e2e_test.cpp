// SPDX-License-Identifier: MIT
// The start-up screens in a real pseudo-terminal: the title picture, its
// wait, and the copyright notice with the system report.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/ptyprogram.h"
#include "tests/harness/samplebook.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The DOS version the notice reports: the kernel's major.minor, in decimal.
std::string KernelVersion() {
    utsname u{};
    EXPECT_EQ(uname(&u), 0);
    const std::string release = u.release;
    char* end = nullptr;
    const long major = std::strtol(release.c_str(), &end, 10);
    const long minor = *end == '.' ? std::strtol(end + 1, nullptr, 10) : 0;
    return std::to_string(major) + "." + std::to_string(minor);
}

class StartScreens : public testing::Test {
protected:
    void SetUp() override {
        Dir = MakeScratchDir("screens_e2e-");
        ASSERT_FALSE(Dir.empty());
        CopyChapterFiles(SAMPLE_BOOK, Dir);
    }
    void TearDown() override {
        if (T.Running()) {
            T.SendKey(TKey::Esc);   // a notice still up takes the Esc
            T.Send(Key::Alt('x'));
            T.WaitExit(3000);
        }
        fs::remove_all(Dir);
    }

    void Start(const std::vector<std::string>& args, const std::string& term) {
        Started = Clock::now();
        ASSERT_TRUE(T.Start(READER_PATH, args, {"TERM=" + term}, Dir.string())) << T.Error();
    }
    long SinceStart() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Started).count();
    }
    // Character and colours of a cell, counted from 1 as the picture is designed.
    bool CellIs(int row, int col, char32_t c, int attr = -1) const {
        const TPtyCell cell = T.Cell(col - 1, row - 1);
        return cell.Char == c && (attr < 0 || cell.PcAttr() == attr);
    }
    // On a terminal without colours only the characters are checked.
    bool ColorPictureShown(bool colours = true) const {
        const auto attr = [colours](int a) { return colours ? a : -1; };
        return CellIs(2, 10, U'▀', attr(0x70)) && CellIs(4, 32, U'░', attr(0x70)) && CellIs(10, 47, U'█', attr(0x18)) &&
               CellIs(16, 42, U'╔', attr(0x1E)) && CellIs(14, 52, U'╦', attr(0x1E));
    }
    bool MonoPictureShown() const {
        return CellIs(2, 7, U'|') && CellIs(2, 8, U'|') && CellIs(8, 39, U'┌') && CellIs(20, 72, U'┘') &&
               CellIs(16, 42, U'╔') && T.Cell(6, 1).PcFg() == 15;
    }
    bool NoticeShown() const { return T.ScreenContains("CopyRight Notice"); }
    // The notice's line, whole on one row.
    bool NoticeSays(const std::string& line) const {
        const int row = T.FindRow(line);
        return row > 0 && T.Row(row).find(line) != std::string::npos;
    }

    fs::path Dir;
    TPtyProgram T{80, 25};
    Clock::time_point Started;
};

TEST_F(StartScreens, ColourPictureStandsForTheWaitThenTheNoticeReports) {
    Start({}, "xterm-256color");
    ASSERT_TRUE(T.WaitFor([&] { return ColorPictureShown(); }, 1000)) << T.ScreenText();
    // It stands while the program waits.
    T.Pump(static_cast<int>(std::max(0L, 3000 - SinceStart())));
    EXPECT_TRUE(ColorPictureShown()) << T.ScreenText();
    EXPECT_FALSE(NoticeShown());
    ASSERT_TRUE(T.WaitFor([&] { return NoticeShown(); }, 5000)) << T.ScreenText();
    EXPECT_GE(SinceStart(), 3900);
    T.WaitQuiet(200, 2000);
    EXPECT_TRUE(NoticeSays("The Quirestack Reader")) << T.ScreenText();
    EXPECT_TRUE(NoticeSays("Quirestack Press")) << T.ScreenText();
    EXPECT_TRUE(NoticeSays("This System is using Dos Version " + KernelVersion())) << T.ScreenText();
    EXPECT_TRUE(NoticeSays("This is a Color EGA / VGA Type Monitor.")) << T.ScreenText();
    // The Ok button closes it and the book opens.
    T.SendKey(TKey::Enter);
    ASSERT_TRUE(T.WaitFor([&] { return !NoticeShown(); }, 3000)) << T.ScreenText();
    ASSERT_TRUE(T.WaitFor([&] { return CellIs(2, 1, U'╔'); }, 3000)) << T.ScreenText();
    // The Utilities menu shows the same notice again.
    T.Send(Key::Alt('u'));
    ASSERT_TRUE(T.WaitForText("Copyright Notice", 3000)) << T.ScreenText();
    T.Send("n");
    ASSERT_TRUE(T.WaitFor([&] { return NoticeShown(); }, 3000)) << T.ScreenText();
    T.WaitQuiet(200, 2000);
    EXPECT_TRUE(NoticeSays("This is a Color EGA / VGA Type Monitor.")) << T.ScreenText();
    T.SendKey(TKey::Esc);
    EXPECT_TRUE(T.WaitFor([&] { return !NoticeShown(); }, 3000)) << T.ScreenText();
    T.Send(Key::Alt('x'));
    EXPECT_TRUE(T.WaitExit(5000).Ok());
}

// On 160x50 the picture stands centred, from column 40 and row 13, and the
// notice (50 by 20) centred on it: its corners at columns 55 and 104 of row 15.
TEST_F(StartScreens, OnALargerScreenThePictureAndTheNoticeAreCentred) {
    TPtyProgram big(160, 50);
    ASSERT_TRUE(big.Start(READER_PATH, {}, {"TERM=xterm-256color"}, Dir.string())) << big.Error();
    const auto at = [&](int row, int col, char32_t c, int attr) {
        const TPtyCell cell = big.Cell(40 + col - 1, 13 + row - 1);
        return cell.Char == c && cell.PcAttr() == attr;
    };
    ASSERT_TRUE(big.WaitFor(
        [&] {
            return at(2, 10, U'▀', 0x70) && at(4, 32, U'░', 0x70) && at(10, 47, U'█', 0x18) && at(16, 42, U'╔', 0x1E);
        },
        3000))
        << big.ScreenText();
    big.WaitQuiet(100, 2000);
    // Around it, the cleared screen; the picture's first row and column are blanks.
    for (auto [x, y] : {std::pair{39, 14}, {120, 20}, {60, 12}, {60, 37}, {0, 0}})
        EXPECT_EQ(big.Cell(x, y).Char, U' ') << x << "," << y;
    ASSERT_TRUE(big.WaitForScreen("CopyRight Notice", 6000)) << big.ScreenText();
    EXPECT_EQ(big.Cell(55, 15).Char, U'╔') << big.ScreenText();
    EXPECT_EQ(big.Cell(104, 15).Char, U'╗') << big.ScreenText();
    EXPECT_EQ(big.Cell(55, 34).Char, U'╚') << big.ScreenText();
    EXPECT_EQ(big.FindRow("CopyRight Notice"), 15);
    big.SendKey(TKey::Enter);
    ASSERT_TRUE(big.WaitFor([&] { return !big.ScreenContains("CopyRight Notice"); }, 3000)) << big.ScreenText();
    big.Send(Key::Alt('x'));
    EXPECT_TRUE(big.WaitExit(5000).Ok());
}

TEST_F(StartScreens, TerminalWithoutColoursReportsANonColourNonEgaScreen) {
    Start({}, "vt100");
    // Without an option the colour picture is drawn whatever the display.
    ASSERT_TRUE(T.WaitFor([&] { return ColorPictureShown(false); }, 1000)) << T.ScreenText();
    ASSERT_TRUE(T.WaitFor([&] { return NoticeShown(); }, 8000)) << T.ScreenText();
    T.WaitQuiet(200, 2000);
    EXPECT_TRUE(NoticeSays("This is a NonColor Non EGA / VGA Type Monitor.")) << T.ScreenText();
    EXPECT_TRUE(NoticeSays("This System is using Dos Version " + KernelVersion())) << T.ScreenText();
}

class MonochromePicture : public StartScreens, public testing::WithParamInterface<const char*> {};

TEST_P(MonochromePicture, DrawnForTheOptionWhileTheReportFollowsTheTerminal) {
    Start({GetParam()}, "xterm-256color");
    ASSERT_TRUE(T.WaitFor([&] { return MonoPictureShown(); }, 1000)) << T.ScreenText();
    EXPECT_FALSE(ColorPictureShown());
    ASSERT_TRUE(T.WaitFor([&] { return NoticeShown(); }, 6000)) << T.ScreenText();
    T.WaitQuiet(200, 2000);
    EXPECT_TRUE(NoticeSays("This is a Color EGA / VGA Type Monitor.")) << T.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Options, MonochromePicture, testing::Values("MONO", "bw"));

TEST_F(StartScreens, EnterTypedDuringTheWaitClosesTheNoticeAsItOpens) {
    Start({}, "xterm-256color");
    ASSERT_TRUE(T.WaitFor([&] { return ColorPictureShown(); }, 1000)) << T.ScreenText();
    T.SendKey(TKey::Enter);
    // The key waits: the picture stands its time all the same.
    T.Pump(static_cast<int>(std::max(0L, 3000 - SinceStart())));
    EXPECT_TRUE(ColorPictureShown()) << T.ScreenText();
    // Then the first chapter's window covers it and no notice stays up.
    ASSERT_TRUE(T.WaitFor([&] { return !ColorPictureShown(); }, 5000)) << T.ScreenText();
    EXPECT_GE(SinceStart(), 3900);
    T.WaitQuiet(500, 3000);
    EXPECT_FALSE(NoticeShown()) << T.ScreenText();
    EXPECT_TRUE(CellIs(2, 1, U'╔')) << "the chapter window's frame\n" << T.ScreenText();
}

}   // namespace

// SPDX-License-Identifier: MIT
// Ending signals end the reader at once with 128 + the signal and the
// terminal given back, also while it is busy: in the middle of a long
// chapter read, while it prints, during the title's wait, in a modal dialog.
#include <signal.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include "tests/book_e2e/bookfixture.h"

namespace fs = std::filesystem;

namespace {

enum TMoment { mRead, mPrint, mTitle, mNotice };

struct TSignalCase {
    const char* Name;
    TMoment When;
    int Signal;
};

void PrintTo(const TSignalCase& c, std::ostream* os) { *os << c.Name; }

class EndingSignal : public BookRun, public ::testing::WithParamInterface<TSignalCase> {};

TEST_P(EndingSignal, EndsTheReaderAtOnceWithTheTerminalGivenBack) {
    const TSignalCase& c = GetParam();
    // The line settings of a fresh pty, as the reader finds its own.
    TPtyProgram before(80, 25);
    ASSERT_TRUE(before.Start("stty", {"-a"})) << before.Error();
    ASSERT_TRUE(before.WaitExit(5000).Ok());
    const std::string settings = SttySettings(before.Output());
    ASSERT_NE(settings, "");

    if (c.When == mRead || c.When == mPrint) {
        // A chapter of 2 GB that takes no disk: a hole, read as zero bytes.
        ASSERT_EQ(truncate((Dir / "GLIMWORT.001").c_str(), 2ll << 30), 0);
        Start({"READER_LPT1=" + (Dir / "printer.out").string()});
        // Print Book prints chapter 0, then starts on the long one.
        Term().Send(c.When == mRead ? Key::F(9) : Key::F(4));
        const char* notice = c.When == mRead ? "Loading next Chapter" : "Currently Printing Chapter # 1";
        ASSERT_TRUE(Term().WaitForText(notice, 5000)) << Term().ScreenText();
        usleep(500000);
        // Still at work: the notice stands.
        Term().Pump(0);
        ASSERT_TRUE(Term().ScreenContains(notice)) << Term().ScreenText();
        ASSERT_TRUE(Term().Running());
    } else {
        ASSERT_TRUE(Term().Start(READER_PATH, {}, {}, Dir.string())) << Term().Error();
        // The title picture stands during its 4000 ms wait; the notice after it waits for a key.
        ASSERT_TRUE(Term().WaitFor([&] { return Term().Output().size() > 2000; }, 5000));
        if (c.When == mNotice) {
            ASSERT_TRUE(Term().WaitForScreen("CopyRight Notice", 10000)) << Term().ScreenText();
        } else {
            ASSERT_FALSE(Term().ScreenContains("CopyRight Notice")) << "the title's wait was over";
        }
    }
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(Term().Pid(), c.Signal), 0);
    const TPtyExit e = Term().WaitExit(5000);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    EXPECT_TRUE(e.Exited && e.Code == 128 + c.Signal) << e.Describe();
    EXPECT_LT(took.count(), 500);
    EXPECT_TRUE(Term().TerminalRestored()) << Term().ModesLeftOn();
    EXPECT_FALSE(Term().ModeOn(1049)) << "alternate screen";
    EXPECT_FALSE(Term().ModeOn(1002) || Term().ModeOn(1006)) << "mouse reporting";
    EXPECT_TRUE(Term().CursorVisible());
    EXPECT_EQ(Term().Stty(), settings);
    fs::remove(Dir / "GLIMWORT.001");
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingSignal,
                         ::testing::Values(TSignalCase{"TermDuringAChapterRead", mRead, SIGTERM},
                                           TSignalCase{"HupDuringAChapterRead", mRead, SIGHUP},
                                           TSignalCase{"TermDuringAPrintJob", mPrint, SIGTERM},
                                           TSignalCase{"TermDuringTheTitleWait", mTitle, SIGTERM},
                                           TSignalCase{"IntDuringTheTitleWait", mTitle, SIGINT},
                                           TSignalCase{"TermInTheNotice", mNotice, SIGTERM}),
                         [](const ::testing::TestParamInfo<TSignalCase>& info) {
                             return std::string(info.param.Name);
                         });

}   // namespace

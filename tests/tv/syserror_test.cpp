// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/tv/fixture.h"
#include <cerrno>
#include <filesystem>
#include "platform/dos/dos.h"
#include "platform/dos/fault.h"
#include "platform/tv/syserror.h"

namespace {

// Keeps the bottom row as it was sent at the first flush of the prompt, and
// the bottom row of the screen at each wait for an answer.
struct TRowCatcher : THeadlessDriver {
    TRowCatcher() : THeadlessDriver(80, 25, 16) {}
    void Flush() override {
        THeadlessDriver::Flush();
        if (Catching && Row.empty()) {
            Row = ScreenRow(24);
            for (int x = 0; x < 80; ++x) Attrs.push_back(pc::CellAt(x, 24).Attr);
        }
    }
    bool WaitInput(TRawInput& input, int timeoutMs) override {
        if (Catching) Waiting.push_back(ScreenRow(pc::ScreenHeight() - 1));
        return THeadlessDriver::WaitInput(input, timeoutMs);
    }
    bool Catching = false;
    std::string Row;
    std::vector<uint8_t> Attrs;
    std::vector<std::string> Waiting;
};

struct TPromptTest : ::testing::Test {
    TRowCatcher Driver;
    std::unique_ptr<TApplication> App;
    void SetUp() override {
        pc::UseFakeClock(true);
        SetDriver(&Driver);
        App = std::make_unique<TApplication>();
        for (int x = 0; x < 80; ++x) pc::CellAt(x, 24) = {'s', 0x1E};
        Driver.Catching = true;
    }
    void TearDown() override {
        App.reset();
        SetDriver(nullptr);
        pc::UseFakeClock(false);
    }
};

TEST_F(TPromptTest, ShowsTheErrorOnTheBottomRowAndRetriesOnEnter) {
    Driver.PushKey('a');   // other keys are ignored
    Driver.PushKey(kbEnter);
    EXPECT_TRUE(SystemErrorPrompt("Device not ready"));
    EXPECT_EQ(Driver.Row.substr(0, 45), " Device not ready  Enter Retry  Esc Cancel   ");
    EXPECT_EQ(Driver.Attrs[0], 0x70);   // the status line's normal colour
    EXPECT_EQ(Driver.Attrs[19], 0x74);   // "Enter": its shortcut colour
    EXPECT_EQ(Driver.Attrs[24], 0x70);
    EXPECT_EQ(Driver.Attrs[79], 0x70);
    // The row is put back.
    EXPECT_EQ(ScreenRow(24), std::string(80, 's'));
    EXPECT_EQ(AttrAt(0, 24), 0x1E);
}

TEST_F(TPromptTest, EscOrTheEndOfTheTerminalCancels) {
    Driver.PushKey(kbEsc);
    EXPECT_FALSE(SystemErrorPrompt("Disk is write-protected"));
    Driver.PushHangup(1);
    EXPECT_FALSE(SystemErrorPrompt("Printer write fault"));
    EXPECT_EQ(ScreenRow(24), std::string(80, 's'));
}

TEST_F(TPromptTest, ResizeDuringThePromptLaysTheScreenOutAnew) {
    Driver.PushResize(40, 10);
    Driver.PushKey(kbEnter);
    EXPECT_TRUE(SystemErrorPrompt("Device not ready"));
    EXPECT_EQ(App->Size, (TPoint{40, 10}));
    EXPECT_EQ(CharAt(0, 1), '\xB0');
    // The question still stands on the new bottom row while it waits.
    ASSERT_EQ(Driver.Waiting.size(), 2u);
    EXPECT_EQ(Driver.Waiting[1], " Device not ready  Enter Retry  Esc Canc");
    // Answered, the row is the laid-out screen's again.
    EXPECT_EQ(ScreenRow(9), std::string(40, ' '));
}

TEST_F(TPromptTest, DeviceErrorsOfTheDosLayerAskHere) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tv-syserror-test." + std::to_string(getpid()) + ".txt");
    dos::TFile f;
    ASSERT_EQ(f.Open(file.string(), dos::omCreate), 0);
    // Write-protected once; Enter retries and the write goes through.
    dos::InjectIoError(dos::ioWrite, EROFS, 1);
    Driver.PushKey(kbEnter);
    EXPECT_EQ(f.Write("x", 1), 0);
    EXPECT_EQ(Driver.Row.substr(0, 24), " Disk is write-protected");
    // Esc gives up with the DOS critical error code.
    dos::InjectIoError(dos::ioWrite, EROFS, 1);
    Driver.PushKey(kbEsc);
    EXPECT_EQ(f.Write("x", 1), dos::deWriteProtected);
    // Without the application there is no prompt: the error cancels at once.
    App.reset();
    dos::InjectIoError(dos::ioWrite, EROFS, 1);
    EXPECT_EQ(f.Write("x", 1), dos::deWriteProtected);
    dos::InjectIoError(dos::ioWrite, 0, 0);
    f.Close();
    std::filesystem::remove(file);
}

}   // namespace

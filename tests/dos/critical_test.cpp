// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fault.h"
#include "tempdir.h"

namespace {

// Checks which input and output errors are put to the critical handler and how its answer decides
// between a retry and a DOS code. The Critical tests plant an errno with InjectIoError, let
// Handler grant RetriesLeft retries, and then look at the code returned and the messages gathered
// in Asked. The RunError test checks the exit code and standard error of a process that ends.
std::vector<std::string> Asked;
int RetriesLeft = 0;

// The count drops at each question: 1 gives one retry and then a cancel, 0 cancels at once.
bool Handler(std::string_view message) {
    Asked.emplace_back(message);
    return RetriesLeft-- > 0;
}

class Critical : public TTempDirTest {
protected:
    void SetUp() override {
        TTempDirTest::SetUp();
        Asked.clear();
        RetriesLeft = 0;
        dos::SetCriticalHandler(Handler);
    }
    void TearDown() override {
        dos::SetCriticalHandler(nullptr);
        // An error planted but never met could reach the next test, so each operation is set back.
        for (dos::TIoOp op : {dos::ioOpen, dos::ioRead, dos::ioWrite, dos::ioUnlink}) dos::InjectIoError(op, 0, 0);
        TTempDirTest::TearDown();
    }
};

TEST_F(Critical, RetryRepeatsTheWriteOnce) {
    dos::TFile f;
    ASSERT_EQ(f.Open("out", dos::omCreate), 0);
    dos::InjectIoError(dos::ioWrite, EROFS);
    RetriesLeft = 1;
    EXPECT_EQ(f.Write("abc", 3), 0);
    EXPECT_EQ(Asked, std::vector<std::string>{"Disk is write-protected"});
    ASSERT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadFile("out"), "abc");
}

TEST_F(Critical, CancelGivesTheCriticalCode) {
    dos::TFile f;
    ASSERT_EQ(f.Open("out", dos::omCreate), 0);
    // Two failures against one retry: the first is repeated, the second cancelled, so two
    // questions are asked and the file stays empty.
    dos::InjectIoError(dos::ioWrite, EROFS, 2);
    RetriesLeft = 1;   // retry once, then cancel
    EXPECT_EQ(f.Write("abc", 3), dos::deWriteProtected);
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(ReadFile("out"), "");

    dos::InjectIoError(dos::ioOpen, EROFS);
    dos::TFile g;
    EXPECT_EQ(g.Open("other", dos::omCreate), dos::deWriteProtected);
    dos::InjectIoError(dos::ioUnlink, EROFS);
    EXPECT_EQ(dos::Erase("out"), dos::deWriteProtected);
    // Two questions from the write, one from the open and one from the erase; RetriesLeft was
    // already below zero, so the last two were cancelled at once.
    EXPECT_EQ(Asked.size(), 4u);
}

TEST_F(Critical, WithoutAHandlerEveryDeviceErrorCancels) {
    dos::SetCriticalHandler(nullptr);
    dos::TFile f;
    ASSERT_EQ(f.Open("out", dos::omCreate), 0);
    dos::InjectIoError(dos::ioWrite, EROFS);
    EXPECT_EQ(f.Write("abc", 3), dos::deWriteProtected);
}

TEST_F(Critical, DeviceErrorsAreNotReadyOnlyOnDevices) {
    dos::TFile dev;
    ASSERT_EQ(dev.Open("/dev/null", dos::omReadWrite), 0);
    dos::InjectIoError(dos::ioWrite, EIO);
    EXPECT_EQ(dev.Write("x", 1), dos::deNotReady);
    EXPECT_EQ(Asked, std::vector<std::string>{"Device not ready"});
    dos::InjectIoError(dos::ioRead, EBUSY);
    // The write above took the count to -1, so it is set again to grant a retry.
    RetriesLeft = 1;
    char c;
    std::size_t done = 9;
    EXPECT_EQ(dev.Read(&c, 1, done), 0);   // retried: /dev/null ends at once
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(Asked.size(), 2u);

    dos::TFile file;   // the same errno on a disk file is an ordinary fault
    ASSERT_EQ(file.Open("out", dos::omCreate), 0);
    dos::InjectIoError(dos::ioWrite, EIO);
    EXPECT_EQ(file.Write("x", 1), dos::deWriteFault);
    // Still 2: the handler was not asked about the disk file.
    EXPECT_EQ(Asked.size(), 2u);
}

TEST(RunError, RestoresTheTerminalThenReportsAndExits) {
    dos::SetRestoreHook([] { (void)!write(STDERR_FILENO, "restored\n", 9); });
    // The ^ in the pattern holds the hook's text to the very start, ahead of the report.
    EXPECT_EXIT(dos::RunError(2), ::testing::ExitedWithCode(2), "^restored\nRuntime error 2\n$");
    EXPECT_EXIT(dos::Check(213), ::testing::ExitedWithCode(213), "Runtime error 213\n");
    dos::SetRestoreHook(nullptr);
    EXPECT_EXIT(dos::RunError(160), ::testing::ExitedWithCode(160), "^Runtime error 160\n$");
}

}   // namespace

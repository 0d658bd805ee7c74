// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/pc/printer.h"
#include "tests/harness/files.h"

namespace {

// Checks the printer status byte, which comes from a file when READER_LPT1_STATUS names one and
// from the kind of printer target otherwise. The fixture points the variable at a path of its own,
// Put fills that file, and each PrinterStatusByte call reads it anew. TearDown removes variable,
// file and target again, since the last test needs the variable unset.
class StatusFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's file.
        Path = (std::filesystem::temp_directory_path() / ("lpt1status." + std::to_string(getpid()))).string();
        setenv("READER_LPT1_STATUS", Path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("READER_LPT1_STATUS");
        unlink(Path.c_str());
        pc::SetPrinterTarget(0, pc::ptNone, -1);
    }
    void Put(const std::string& text) { WriteFile(Path, text); }
    std::string Path;
};

TEST_F(StatusFile, ReadsTheByteInEachNotationAfreshOnEveryCall) {
    // Hex takes an h suffix or a 0x prefix in either case, plain digits are decimal, and
    // surrounding blanks are ignored: 48 and 30h are the same byte.
    const std::pair<const char*, int> cases[] = {
        {"30h", 0x30}, {"0x30", 0x30}, {"48", 0x30}, {" 90h\n", 0x90},
        {"D8H", 0xD8}, {"0XFF", 0xFF}, {"0", 0x00},  {"255", 0xFF},
    };
    for (auto [text, byte] : cases) {
        Put(text);
        EXPECT_EQ(pc::PrinterStatusByte(0), byte) << text;
    }
}

TEST_F(StatusFile, AnythingElseIsOffLine) {
    // A file target alone would answer 0x90, so the zeros below can only come from the status
    // file, even once it is unlinked.
    pc::SetPrinterTarget(0, pc::ptFile, -1);   // the file overrides the target
    for (const char* text : {"", "zz", "256", "0x100", "3 0", "30hh", "-1", "h"}) {
        Put(text);
        EXPECT_EQ(pc::PrinterStatusByte(0), 0x00) << text;
    }
    unlink(Path.c_str());
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x00);
}

// A FIFO nobody writes, or a device, does not hold the status read: it is
// off line (a FIFO after a second's wait for its writer).
TEST_F(StatusFile, AFifoWithoutAWriterOrADeviceIsOffLineWithoutBlocking) {
    ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x00);
    // TearDown unlinks Path, not what the variable names, so the FIFO goes and the device stays.
    setenv("READER_LPT1_STATUS", "/dev/zero", 1);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x00);
}

TEST(PrinterStatus, FollowsTheTargetKind) {
    ASSERT_EQ(getenv("READER_LPT1_STATUS"), nullptr);
    pc::SetPrinterTarget(0, pc::ptNone, -1);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x00);
    pc::SetPrinterTarget(0, pc::ptFile, -1);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x90);
    EXPECT_EQ(pc::PrinterStatusByte(1), 0x00);   // only the first port has a printer
    pc::SetPrinterTarget(0, pc::ptPipe, -1);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x90);
    pc::SetPrinterTarget(0, pc::ptNone, -1);
}

}   // namespace

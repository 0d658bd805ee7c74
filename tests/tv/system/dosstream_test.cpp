// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include "platform/tv/system/dosstream.h"
#include "tests/harness/files.h"

namespace {

// Runs the stream against real files in a temporary directory made for each test and removed after
// it. The directory name joins the process id and the test name, so tests running side by side do
// not share files. Errors show in Status and ErrorInfo, and a failed stream stays failed until
// Reset, so the tests check the data and the state together.
struct TStreamTest : ::testing::Test {
    std::filesystem::path Dir;
    void SetUp() override {
        Dir =
            std::filesystem::temp_directory_path() / ("tvstream-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Dir);
        WriteFile(Dir / "data.bin", "FBHF0123456789");
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
};

TEST_F(TStreamTest, ReadsSeeksAndSizes) {
    TDosStream s((Dir / "data.bin").string(), stOpenRead);
    ASSERT_EQ(s.Status, stOk);
    EXPECT_EQ(s.GetSize(), 14);
    char magic[4];
    s.Read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "FBHF");
    EXPECT_EQ(s.GetPos(), 4);
    // The four letters take offsets 0 to 3, so digit 6 stands at offset 10.
    s.Seek(10);
    char tail[4];
    s.Read(tail, 4);
    EXPECT_EQ(std::string(tail, 4), "6789");
    EXPECT_EQ(s.Status, stOk);
}

TEST_F(TStreamTest, ReadPastTheEndFailsAndZeroesTheRest) {
    TDosStream s((Dir / "data.bin").string(), stOpenRead);
    s.Seek(12);
    char buf[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    // From offset 12 only 2 of the 14 bytes are left: "89" arrives and the other 4 bytes are
    // zeroed.
    s.Read(buf, 6);
    EXPECT_EQ(s.Status, stReadError);
    EXPECT_EQ(std::string(buf, 6), std::string("89\0\0\0\0", 6));
    // Once failed, the stream does nothing until Reset.
    char more[2] = {'y', 'y'};
    s.Seek(0);
    s.Read(more, 2);
    EXPECT_EQ(std::string(more, 2), std::string("\0\0", 2));
    EXPECT_EQ(s.GetPos(), -1);
    s.Reset();
    // The earlier Seek was ignored while the stream was in error, so it has to be repeated after
    // Reset.
    s.Seek(0);
    s.Read(more, 2);
    EXPECT_EQ(std::string(more, 2), "FB");
}

TEST_F(TStreamTest, OpenFailuresAreInitErrorsWithTheDosCode) {
    struct TCase {
        std::string name;
        // The DOS codes: 2 for a missing file, 3 for a missing directory on the way, 5 for access
        // denied.
        int info;
    } cases[] = {
        {(Dir / "missing.hlp").string(), 2},
        {(Dir / "nodir" / "x.hlp").string(), 3},
        {Dir.string(), 5},   // a directory in place of the file
    };
    for (auto& c : cases) {
        TDosStream s(c.name, stOpenRead);
        EXPECT_EQ(s.Status, stInitError) << c.name;
        EXPECT_EQ(s.ErrorInfo, c.info) << c.name;
        char b[1] = {'z'};
        // Even a stream that never opened zeroes the buffer, so a caller does not go on with old
        // bytes.
        s.Read(b, 1);
        EXPECT_EQ(b[0], 0);
    }
}

TEST_F(TStreamTest, CreateWritesAFile) {
    {
        // The inner block destroys the stream before the file's size is taken.
        TDosStream s((Dir / "out.bin").string(), stCreate);
        s.Write("abc", 3);
        EXPECT_EQ(s.Status, stOk);
        EXPECT_EQ(s.GetPos(), 3);
    }
    EXPECT_EQ(std::filesystem::file_size(Dir / "out.bin"), 3u);
}

}   // namespace

// SPDX-License-Identifier: MIT
// The harness's whole-file reads and writes: bytes kept as they are, and a
// file that cannot be read or written a failure of the test that asked.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"

namespace {

namespace fs = std::filesystem;

class HarnessFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(Dir.empty()); }
    void TearDown() override { fs::remove_all(Dir); }
    fs::path Dir = MakeScratchDir("harness-files-");
};

TEST_F(HarnessFiles, WriteReplacesTheBytesAndReadGivesThemBackWhole) {
    const fs::path file = Dir / "f";
    const std::string bytes = std::string("a\0\r\n\x1A\xFF", 6) + std::string(200000, 'z');
    WriteFile(file, "longer than what comes next");
    WriteFile(file, bytes);
    EXPECT_EQ(ReadFile(file), bytes);
    WriteFile(file, "");
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(ReadFileIfAny(file), "");
}

TEST_F(HarnessFiles, WhatCannotBeReadOrWrittenFailsTheTest) {
    const fs::path missing = Dir / "missing";
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ReadFile(missing), ""), "No such file or directory");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ReadFile(Dir), ""), "Is a directory");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ReadFileIfAny(Dir), ""), "Is a directory");
    EXPECT_NONFATAL_FAILURE(WriteFile(Dir, "x"), "Is a directory");
    EXPECT_NONFATAL_FAILURE(WriteFile(Dir / "no" / "f", "x"), "No such file or directory");
    EXPECT_NONFATAL_FAILURE(WriteFile("/dev/full", "x"), "No space left on device");
    // Only a file that may rightly be missing reads as nothing without a failure.
    EXPECT_EQ(ReadFileIfAny(missing), "");
    EXPECT_FALSE(fs::exists(missing));
}

}   // namespace

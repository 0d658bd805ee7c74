// SPDX-License-Identifier: MIT
// A fresh directory for each test, made current for the test's length.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"

class TTempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = std::filesystem::current_path();
        Dir = MakeScratchDir("dostest.").string();
        ASSERT_FALSE(Dir.empty());
        std::filesystem::current_path(Dir);
    }
    void TearDown() override {
        std::filesystem::current_path(Saved);
        std::filesystem::remove_all(Dir);
    }
    std::filesystem::path Saved;
    std::string Dir;
};

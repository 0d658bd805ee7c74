// SPDX-License-Identifier: MIT
// Runs build/reader in a pseudo-terminal on a copy of a book in a fresh
// temporary directory, and takes it past the title picture and the notice.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/harness/ptyprogram.h"

class ReaderRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a chapter file of the given lines (CR LF ends) into the book.
    void WriteChapter(const std::string& name, const std::vector<std::string>& lines);
    // Starts the reader in t and waits for the notice; with pastNotice,
    // closes it and waits for the first chapter's window.
    void StartIn(TPtyProgram& t, const std::vector<std::string>& args = {}, bool pastNotice = true,
                 const std::vector<std::string>& env = {}, const std::string& program = READER_PATH);
    void Start(const std::vector<std::string>& args = {}) { StartIn(Term, args); }

    std::filesystem::path Dir;
    TPtyProgram Term{80, 25};
};

// SPDX-License-Identifier: MIT
// The reader in a pseudo-terminal on a copy of the sample book in a fresh
// temporary directory. On 80x25 the chapter window's frame is row 1, its
// text rows 2 to 22 from column 1, its scroll bar column 79.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "tests/harness/ptyprogram.h"

class BookRun : public ::testing::Test {
protected:
    static constexpr int TopRow = 2, TextRows = 21;

    void SetUp() override;
    void TearDown() override;

    // Starts the reader (again, in a new terminal) in Dir, closes the notice and waits for chapter 0 (or
    // for 'expect' when given: a restored bookmark's text).
    void Start(const std::vector<std::string>& env = {}, const std::string& expect = "THE GLIMWORT LEDGER");
    void Quit();
    // The lines of a chapter file in Dir, split at CR LF.
    std::vector<std::string> Lines(const std::string& name) const;
    // Writes a chapter of numbered lines "line 0001" ... into Dir.
    void WriteNumbered(const std::string& name, int count) const;
    // Sends keys and waits for text to stand on screen.
    bool SendAndWait(const std::string& keys, const std::string& text, int ms = 5000);
    // The text row y of the front window, columns 1 to 78.
    std::string TextRow(int y) const;
    // Types a number into Select Chapter (F7) and confirms it.
    void Select(const std::string& number);
    // Closes a message box that shows text; false when none does.
    bool Dismiss(const std::string& text);

    std::filesystem::path Dir;
    // The program of the latest Start.
    TPtyProgram& Term() const { return *Pty; }
    std::unique_ptr<TPtyProgram> Pty = std::make_unique<TPtyProgram>(80, 25);
};

// SPDX-License-Identifier: MIT
// A headless reader for print tests: the book test's directory and globals,
// the fake clock (alert sounds take no real time), the printer output on the
// file "lpt1.prn" there and its status read from the file "status".
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "tests/book/bookfixture.h"

class PrintTest : public BookTest {
public:
    static int Reads;   // every status read since the test began

protected:
    void SetUp() override;
    void TearDown() override;

    // The status byte the printer gives from now on ("90h", "30h", ...).
    void Status(const std::string& text) const;
    // The bytes the next status reads give, one each, before the file's
    // status counts again.
    static void StatusScript(std::vector<uint8_t> bytes);
    // Every byte the printer has received.
    std::string Printed() const;
};

// The bytes of a page header (with its two empty lines before and one after).
std::string Header(int page, int chapter);
// Lines "line 0001" to "line <count>" with CR LF, as WriteNumbered writes them.
std::string NumberedLines(int count);
// A line of n characters: "<n>" then dots up to its length.
std::string LineOf(std::size_t n);

// SPDX-License-Identifier: MIT
#include "tests/print/printfixture.h"

#include <stdlib.h>
#include <deque>
#include "platform/pc/clock.h"
#include "platform/pc/printer.h"
#include "platform/pc/video.h"
#include "print/printerstatus.h"
#include "print/printglobals.h"
#include "tests/harness/files.h"

namespace {

// Stands in for the printer in the print tests: output goes to lpt1.prn in the test directory, and
// status reads go through ScriptedStatus. That hands out the bytes queued here by StatusScript one
// per read, then falls back to the status file, which SetUp fills with 90h. The free functions
// build the text that tests expect to find printed.
std::deque<uint8_t> Script;

uint8_t ScriptedStatus(uint8_t port) {
    // Counts scripted and fallback reads alike, so a test can check the total.
    ++PrintTest::Reads;
    if (Script.empty()) return pc::PrinterStatusByte(port);
    const uint8_t s = Script.front();
    Script.pop_front();
    return s;
}

}   // namespace

int PrintTest::Reads = 0;

void PrintTest::StatusScript(std::vector<uint8_t> bytes) { Script.assign(bytes.begin(), bytes.end()); }

void PrintTest::SetUp() {
    // Must come before the lines below overwrite both globals.
    Saved.Keep(PageNumber).Keep(ReadPrinterStatusByte);
    BookTest::SetUp();
    pc::UseFakeClock(true);
    Status("90h");
    setenv("READER_LPT1", (Dir / "lpt1.prn").c_str(), 1);
    setenv("READER_LPT1_STATUS", (Dir / "status").c_str(), 1);
    // Open comes after setenv because it takes its target from READER_LPT1.
    ASSERT_EQ(PrinterOut.Open(), 0);
    PageNumber = 1;
    Reads = 0;
    Script.clear();
    ReadPrinterStatusByte = ScriptedStatus;
}

void PrintTest::TearDown() {
    PrinterOut.Close();
    unsetenv("READER_LPT1");
    unsetenv("READER_LPT1_STATUS");
    pc::UseFakeClock(false);
    BookTest::TearDown();
}

void PrintTest::Status(const std::string& text) const { WriteFile(Dir / "status", text + "\n"); }

std::string PrintTest::Printed() const { return ReadFile(Dir / "lpt1.prn"); }

std::string Header(int page, int chapter) {
    std::string p = std::to_string(page), c = std::to_string(chapter);
    // Pads the page to six places and the chapter to three, so page 12 gets four blanks. Longer
    // numbers must not be passed: the unsigned subtraction would wrap.
    return "\r\n\r\nPage Number: " + std::string(6 - p.size(), ' ') + p + std::string(40, ' ') +
           "Chapter Number: " + std::string(3 - c.size(), ' ') + c + "\r\n\r\n";
}

std::string LineOf(std::size_t n) {
    std::string line = "<" + std::to_string(n) + ">";
    // Pads or cuts to exactly n: 5 gives <5>.. and 0 gives an empty line.
    line.resize(n, '.');
    return line;
}

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        char line[32];
        snprintf(line, sizeof line, "line %04d\r\n", i);
        text += line;
    }
    return text;
}

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "book/bookglobals.h"
#include "platform/dos/fault.h"
#include "platform/tv/system/event.h"
#include "platform/text/cp437.h"
#include "print/printedpage.h"
#include "print/printglobals.h"
#include "tests/harness/files.h"
#include "tests/print/printfixture.h"

namespace {

class PageTest : public PrintTest {
protected:
    // The bytes printed of a file as chapter 4 from page 1, or "" when the
    // print failed.
    std::string PrintedAsChapter4(const std::string& file) {
        BookState.CurrentChapter = 4;
        Write("GLIMWORT.004", file);
        std::filesystem::remove(Dir / "lpt1.prn");
        EXPECT_EQ(PrinterOut.Open(), 0);
        PageNumber = 1;
        return PrintFile("GLIMWORT.004") == prPrinted ? Printed() : "";
    }
};

// n lines of length len, each ended by CR LF, as a file and as printed.
std::string Lines(int n, std::size_t len) {
    std::string text;
    for (int i = 0; i < n; ++i) text += LineOf(len) + "\r\n";
    return text;
}

TEST_F(PageTest, BytesThatReachThePrinter) {
    struct TCase {
        const char* Name;
        std::string File;
        std::string Printed;   // for chapter 4 from page 1
        int NextPage;
    };
    const std::string ff = "\f";
    const TCase cases[] = {
        {"55 lines fill one page", Lines(55, 80), Header(1, 4) + Lines(55, 80), 2},
        {"a 56th line opens page 2", Lines(56, 10), Header(1, 4) + Lines(55, 10) + ff + Header(2, 4) + Lines(1, 10), 3},
        {"81 characters at unit 54 open a page and count 2 there", Lines(54, 5) + Lines(1, 81) + Lines(54, 5),
         Header(1, 4) + Lines(54, 5) + ff + Header(2, 4) + Lines(1, 81) + Lines(53, 5) + ff + Header(3, 4) +
             Lines(1, 5),
         4},
        {"80 characters count 1", Lines(56, 80), Header(1, 4) + Lines(55, 80) + ff + Header(2, 4) + Lines(1, 80), 3},
        {"81 characters count 2", Lines(28, 81), Header(1, 4) + Lines(27, 81) + ff + Header(2, 4) + Lines(1, 81), 3},
        {"160 characters count 2", Lines(28, 160), Header(1, 4) + Lines(27, 160) + ff + Header(2, 4) + Lines(1, 160),
         3},
        {"161 characters count 3", Lines(19, 161), Header(1, 4) + Lines(18, 161) + ff + Header(2, 4) + Lines(1, 161),
         3},
        {"255 characters count 4", Lines(14, 255), Header(1, 4) + Lines(13, 255) + ff + Header(2, 4) + Lines(1, 255),
         3},
        {"a line keeps its first 255 characters", LineOf(300) + "\r\n",
         Header(1, 4) + LineOf(300).substr(0, 255) + "\r\n", 2},
        {"an empty file is a header", "", Header(1, 4), 2},
        {"empty lines count 1 each", Lines(56, 0), Header(1, 4) + Lines(55, 0) + ff + Header(2, 4) + "\r\n", 3},
        {"Ctrl-Z ends the text",
         "abc\r\nde\x1A"
         "fg\r\nhi",
         Header(1, 4) + "abc\r\nde\r\n", 2},
        {"a lone LF belongs to the line, a lone CR ends it", "a\nb\rc\r\nd", Header(1, 4) + "a\nb\r\nc\r\nd\r\n", 2},
        {"control bytes pass unchanged", std::string("\x00\x0C\x1B\xFF", 4),
         Header(1, 4) + std::string("\x00\x0C\x1B\xFF\r\n", 6), 2},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(PrintedAsChapter4(c.File), c.Printed) << c.Name;
        EXPECT_EQ(PageNumber, c.NextPage) << c.Name;
    }
}

std::string Times(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A UTF-8 chapter prints its bytes without the mark, and its lines count
// by display columns: the same pages as the code page 437 cases above.
TEST_F(PageTest, AUtf8ChapterPrintsItsBytesCountedByColumns) {
    const std::string mark = "\xEF\xBB\xBF", ff = "\f";
    const std::string wide81 = Times("ж", 81) + "\r\n", cjk40 = Times("中", 40) + "\r\n",
                      cjk41 = Times("中", 41) + "\r\n";
    const struct {
        const char* Name;
        std::string File, Printed;
    } cases[] = {
        {"81 columns count 2", mark + Times(wide81, 28), Header(1, 4) + Times(wide81, 27) + ff + Header(2, 4) + wide81},
        {"80 columns of CJK count 1", mark + Times(cjk40, 56),
         Header(1, 4) + Times(cjk40, 55) + ff + Header(2, 4) + cjk40},
        {"82 columns of CJK count 2", mark + Times(cjk41, 28),
         Header(1, 4) + Times(cjk41, 27) + ff + Header(2, 4) + cjk41},
        {"a line keeps 255 columns", mark + Times("ж", 300), Header(1, 4) + Times("ж", 255) + "\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintedAsChapter4(c.File), c.Printed) << c.Name;
}

// A command target receives UTF-8: a code page 437 chapter's glyphs
// converted, control characters and a UTF-8 chapter's bytes as they are.
TEST_F(PageTest, ACommandTargetReceivesUtf8) {
    setenv("READER_LPT1", ("|cat >> '" + (Dir / "piped.txt").string() + "'").c_str(), 1);
    ASSERT_EQ(PrinterOut.Open(), 0);
    ASSERT_EQ(PrinterOut.StartJob(), 0);
    BookState.CurrentChapter = 4;
    Write("GLIMWORT.004", "caf\x82 \xB3\x0C\r\n");
    Write("GLIMWORT.005",
          "\xEF\xBB\xBF"
          "Слово\r\n");
    EXPECT_EQ(PrintFile("GLIMWORT.004"), prPrinted);
    EXPECT_EQ(PrintFile("GLIMWORT.005"), prPrinted);
    EXPECT_EQ(PrinterOut.EndJob(), 0);
    EXPECT_EQ(ReadFile(Dir / "piped.txt"), Header(1, 4) + "caf\u00E9 \u2502\x0C\r\n" + Header(2, 4) + "Слово\r\n");
    EXPECT_EQ(Cp437TextToUtf8("\x01\xDB\x7F"), "\x01\u2588\x7F");
}

TEST_F(PageTest, HeaderLineOfPage12OfChapter7) {
    EXPECT_EQ(HeaderLine(12, 7), "Page Number:     12" + std::string(40, ' ') + "Chapter Number:   7");
    EXPECT_EQ(HeaderLine(12, 7).size(), 78u);
    EXPECT_EQ(HeaderLine(1234567, 1000), "Page Number: 1234567" + std::string(40, ' ') + "Chapter Number: 1000");
}

TEST_F(PageTest, PageNumbersRunOnFromFileToFile) {
    Write("GLIMWORT.001", Lines(3, 8));
    BookState.CurrentChapter = 1;
    PageNumber = 11;
    ASSERT_EQ(PrintFile("GLIMWORT.001"), prPrinted);
    ASSERT_EQ(PrintFile("GLIMWORT.001"), prPrinted);
    EXPECT_EQ(Printed(), Header(11, 1) + Lines(3, 8) + Header(12, 1) + Lines(3, 8));
}

// A line the printer cannot take waits: the alert, then the same line
// again, until the printer takes it; a busy printer is written to.
TEST_F(PageTest, ALineWaitsThroughTheAlertsAndIsNeverLost) {
    WriteNumbered("GLIMWORT.002", 30);
    std::vector<uint8_t> script(10, 0x90);
    // Line 11: off line, the alert reads off line; again; then out of paper,
    // the alert reads ready; then a busy printer takes line 11.
    for (uint8_t s : {0x00, 0x00, 0x00, 0x00, 0x20, 0x90, 0x10}) script.push_back(s);
    StatusScript(script);
    Key(kbEnter);
    Key(kbEnter);
    Key(kbEnter);
    BookState.CurrentChapter = 2;
    EXPECT_EQ(PrintFile("GLIMWORT.002"), prPrinted);
    EXPECT_EQ(Printed(), Header(1, 2) + NumberedLines(30));
    EXPECT_EQ(Reads, 30 + 6);   // a read per line, two per alert that waited
    EXPECT_TRUE(Showed("Please Press the OnLine Button on the Printer!!!"));
    EXPECT_TRUE(Showed("The Printer is Ready!!!"));
}

TEST_F(PageTest, CancelInTheAlertStopsTheFileThere) {
    WriteNumbered("GLIMWORT.002", 30);
    std::vector<uint8_t> script(5, 0x90);
    script.push_back(0x98);
    script.push_back(0x98);
    StatusScript(script);
    Key(kbEsc);
    BookState.CurrentChapter = 2;
    EXPECT_EQ(PrintFile("GLIMWORT.002"), prCancelled);
    EXPECT_EQ(Printed(), Header(1, 2) + NumberedLines(5));
    EXPECT_TRUE(Showed("Printer ERROR.  Please check it out!!!"));
}

TEST_F(PageTest, AFileThatCannotBeOpenedIsReportedAndNothingPrinted) {
    std::filesystem::create_directory(Dir / "GLIMWORT.003");
    mkfifo((Dir / "GLIMWORT.004").c_str(), 0600);   // no writer: the open must not wait for one
    for (const char* name : {"GLIMWORT.003", "GLIMWORT.004", "GLIMWORT.005", ""}) {
        Driver.Shots.clear();
        Key(kbEnter);
        EXPECT_EQ(PrintFile(name), prNotOpened) << name;
        EXPECT_TRUE(Showed("ERROR:  file not found")) << name;   // the box wraps before the name
        EXPECT_TRUE(Showed("(" + std::string(name) + ")")) << name;
    }
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(PageNumber, 1);
}

// A chapter read that fails ends the program with the run-time stop. A
// write the printer refuses goes through the prompt: Retry writes it again,
// Cancel ends the file with nothing more sent, and the program goes on.
TEST_F(PageTest, AReadFailureStopsTheRunAPrinterFaultOnlyTheFile) {
    WriteNumbered("GLIMWORT.001", 3);
    EXPECT_EXIT(
        {
            dos::InjectIoError(dos::ioRead, EIO, 5);
            PrintFile("GLIMWORT.001");
        },
        ::testing::ExitedWithCode(100), "Runtime error 100");
    const std::string before = Printed();   // the header the stopped child sent
    BookState.CurrentChapter = 1;
    for (const int err : {EIO, ENOSPC, EPIPE}) {
        Key(kbEnter);   // the prompt: Retry, in vain
        Key(kbEsc);   // then Cancel
        dos::InjectIoError(dos::ioWrite, err, 2);
        EXPECT_EQ(PrintFile("GLIMWORT.001"), prPrinterFailed) << err;
        EXPECT_EQ(PrinterOut.LastFault(), err);
    }
    EXPECT_EQ(Printed(), before);
    EXPECT_EQ(PageNumber, 1);   // no header reached the printer
    Key(kbEnter);   // Retry, and the printer takes the header
    dos::InjectIoError(dos::ioWrite, ENOSPC, 1);
    EXPECT_EQ(PrintFile("GLIMWORT.001"), prPrinted);
    EXPECT_EQ(Printed(), before + Header(1, 1) + NumberedLines(3));
}

}   // namespace

// SPDX-License-Identifier: MIT
// The printed page: one chapter file as plain text on PrinterOut, in pages
// of 55 line units under a four-line header that carries PageNumber and
// CurrentChapter. The printer's status is read before every line.
//
// Lines are never lost and never cut: a printer that is out of paper, off
// line or in error brings the alert, and the same line is tried again after
// it, until the printer takes it or the user cancels the job in the alert.
// A line counts one unit for each started 80 columns (an empty line counts
// 1), so no page holds more than 55 rows of an 80-column printer; a line
// that does not fit the page opens the next one. A line keeps the 255
// columns the chapter window shows of it. Columns are display columns, so
// a UTF-8 chapter prints on as many pages as the same text in code page 437.
//
// A device or file target receives each chapter's bytes as stored (a UTF-8
// chapter without its mark). A "|command" target (a spooler, whose text
// filter reads UTF-8) receives UTF-8 always: a code page 437 chapter's
// characters are converted on the way, control characters left as they are. Each line reaches the
// printer in one write, with the form feed and header of a page it opens;
// only a file's first header is a write of its own.
//
// Every read of the file is checked: a failure makes the run-time stop.
// A write the printer refuses goes through the critical-error prompt;
// cancelled there, it ends the file and nothing more is sent.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

constexpr int PageLines = 55;
constexpr std::size_t PrinterColumns = 80;

enum TPrintResult { prPrinted, prCancelled, prNotOpened, prPrinterFailed };

// Prints the file whole (prPrinted), or stops where the user cancelled an
// alert (prCancelled) or a printer fault (prPrinterFailed). A file that cannot be opened is reported in an
// error box naming it, and nothing is printed (prNotOpened).
TPrintResult PrintFile(std::string_view fileName);

// The header line for a page and chapter, without its line end: the page
// number right-aligned in 6 columns, 40 blanks, the chapter in 3.
std::string HeaderLine(int page, int chapter);
// The line units a line of this many columns uses.
int LineUnits(std::size_t columns);

// SPDX-License-Identifier: MIT
#include "print/printedpage.h"

#include <cstdio>

#include "book/bookglobals.h"
#include "book/expandchapter.h"
#include "platform/tv/program.h"
#include "book/patchblock.h"
#include "book/text/textlines.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "platform/text/unicode.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/system/event.h"
#include "print/printeralert.h"
#include "print/printglobals.h"

namespace {

int LineCount = 0;   // line units used on the current page

// false when the printer failed and the user cancelled the prompt.
bool Send(std::string_view bytes) { return PrinterOut.Write(bytes) == dos::deOk; }

// A page header's bytes: two empty lines, the header line, one empty line.
std::string PageHeader() { return "\r\n\r\n" + HeaderLine(PageNumber, BookState.CurrentChapter) + "\r\n\r\n"; }

void NextPage() { PageNumber = static_cast<int16_t>(PageNumber + 1); }

bool PrintPageHeader() {
    if (!Send(PageHeader())) return false;
    NextPage();
    return true;
}

// Waits, alert after alert, until the printer takes a line (a busy one is
// written to: the write waits for it). false when the user gives up.
bool AwaitPrinter() {
    for (;;) {
        const TPrinterStatus status = PrinterStatus();
        if (status == psReady || status == psBusy) return true;
        if (PrinterAlert() == cmCancel) return false;
    }
}

// Prints one line with its line end in one write; a line that opens a new
// page takes the form feed and the header into that same write.
TPrintResult PrintLine(std::string_view text, bool utf8, bool toUtf8) {
    if (!AwaitPrinter()) return prCancelled;
    const int units = LineUnits(utf8 ? static_cast<std::size_t>(utext::Columns(text)) : text.size());
    LineCount += units;
    static std::string bytes;   // kept from line to line: no allocation a line
    bytes.clear();
    const bool newPage = LineCount > PageLines;
    if (newPage) {
        bytes = "\f" + PageHeader();
        LineCount = units;
    }
    if (toUtf8 && !utf8) bytes += Cp437TextToUtf8(text);
    else bytes.append(text);
    bytes.append("\r\n");
    if (!Send(bytes)) return prPrinterFailed;
    if (newPage) NextPage();
    return prPrinted;
}

struct TPrinterSink : TLineSink {
    TPrintResult Result = prPrinted;
    bool Utf8 = false;   // the chapter's kind
    const bool ToUtf8 = PrinterOut.Kind() == pc::ptPipe;
    bool Line(std::string_view text) override {
        // The program is to end: the job stops here, as a cancel stops it.
        if (Application && Application->EndPending()) {
            Result = prCancelled;
            return false;
        }
        Result = PrintLine(text, Utf8, ToUtf8);
        return Result == prPrinted;
    }
    void Utf8Text() override { Utf8 = true; }
};

}   // namespace

std::string HeaderLine(int page, int chapter) {
    char line[96];
    std::snprintf(line, sizeof line, "Page Number: %6d%40sChapter Number: %3d", page, "", chapter);
    return line;
}

int LineUnits(std::size_t columns) {
    return columns == 0 ? 1 : static_cast<int>((columns + PrinterColumns - 1) / PrinterColumns);
}

TPrintResult PrintFile(std::string_view fileName) {
    LineCount = 0;
    std::string name(fileName);   // a compressed chapter prints from the work file
    const TExpandResult expanded = CompressedChapters && !name.empty() ? ExpandChapter(name) : erExpanded;
    dos::TFile file;
    if (expanded == erCannotWrite || expanded == erNoWorkPlace) {
        MessageBox(expanded == erNoWorkPlace ? NoWorkPlaceText() : "The work file " + name + " could not be written.",
                   mfError | mfOKButton);
        return prNotOpened;
    }
    if (name.empty() || expanded == erCannotOpen || file.Open(name, dos::omRead, dos::fkRegularOnly) != dos::deOk) {
        MessageBox("ERROR:  file not found (" + std::string(fileName) + ")", mfError | mfOKButton);
        return prNotOpened;
    }
    if (!PrintPageHeader()) return prPrinterFailed;
    TPrinterSink sink;
    TLineSplitter splitter(sink);
    dos::Check(SplitFile(file, splitter));
    file.Close();
    if (expanded == erDamaged && sink.Result == prPrinted)
        MessageBox("The compressed data of " + std::string(fileName) +
                       " is damaged: only what came before the damage was printed.",
                   mfWarning | mfOKButton);
    return sink.Result;
}

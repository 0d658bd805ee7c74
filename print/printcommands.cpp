// SPDX-License-Identifier: MIT
#include "print/printcommands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "book/bookglobals.h"
#include "book/chapterdialogs.h"
#include "book/chapternames.h"
#include "book/chapterwindow.h"
#include "book/numbers.h"
#include "book/patchblock.h"
#include "book/paths.h"
#include "platform/dos/dos.h"
#include "platform/pc/video.h"
#include "platform/tv/controls/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/program.h"
#include "print/printeralert.h"
#include "print/printedpage.h"
#include "print/printglobals.h"
#include "screens/smalldialog.h"
#include "utilities/utilities.h"

namespace {

void ThreeAlertSounds() {
    for (int i = 0; i < 3; ++i) AlertBeep();
}

// An error box about the printer target, wide and tall enough for a long
// path or command to show whole.
void PrinterTargetBox(const std::string& text) {
    const int width = std::min<int>(72, DeskTop->Size.X);
    const int height = std::min<int>(static_cast<int>(text.size()) / (width - 12) + 7, DeskTop->Size.Y);
    TRect bounds(0, 0, width, height);
    bounds.Move((DeskTop->Size.X - width) / 2, (DeskTop->Size.Y - height) / 2);
    MessageBoxRect(bounds, text, mfError | mfOKButton);
}

// The printer target opened for the job, or an error box that names it
// and the system's reason, and false.
bool OpenPrinterForJob() {
    const int err = PrinterOut.StartJob();
    if (err == 0) return true;
    PrinterTargetBox("The printer target " + PrinterOut.TargetName() + " cannot be opened: " + std::strerror(err) +
                     ".");
    return false;
}

TPrintResult PrintUnderNotice(std::string_view fileName) {
    const std::unique_ptr<TView> notice = ShowPrintingNotice();
    return PrintFile(fileName);
}

// The next chapter file is missing: asks until it is found (true) or the
// user is done printing (false), changing drive or directory between.
bool FindMissingChapter() {
    ThreeAlertSounds();
    for (;;) {
        const bool done = AskDonePrinting();
        if (done) return false;
        ChangeDriveDir();
        if (FileExists(PrintFileName)) return true;
        ThreeAlertSounds();
        MessageBox("Quirestack Can Not Find " + PrintFileName.Str(), mfWarning | mfOKButton);
    }
}

}   // namespace

std::unique_ptr<TView> ShowPrintingNotice() {
    std::unique_ptr<TView> notice(NewSmallDialog(50, 10, "",
                                                 "\x0D\x03Printing in Progress\x0D\x03"
                                                 "Currently Printing Chapter # " +
                                                     IntToStr(BookState.CurrentChapter) + "\x0D\x03Please Wait!!!"));
    DeskTop->Insert(notice.get());
    pc::FlushScreen();   // seen while the chapter prints
    return notice;
}

TDialog* NewDonePrintingDialog() {
    TDialog* dialog = NewSmallDialog(60, 15, "Are You Done Printing",
                                     "\x0D\x03If you are done printing select Yes\x0D\x0D\x03"
                                     "or if you need to change Drives or Directories\x0D\x0D\x03"
                                     "select No to make the change.");
    dialog->Insert(new TButton(TRect(31, 10, 41, 12), "Cancel", cmCancel, bfNormal));
    dialog->Insert(new TButton(TRect(18, 10, 28, 12), "~N~o", cmNo, bfNormal));
    dialog->Insert(new TButton(TRect(5, 10, 15, 12), "~Y~es", cmYes, bfDefault));
    return dialog;
}

bool AskDonePrinting() {
    std::unique_ptr<TDialog> dialog(Application->ValidView(NewDonePrintingDialog()));
    // Refused for low memory: printing is done.
    return !dialog || DeskTop->ExecView(dialog.get()) != cmNo;
}

void EndPrintJob(TJobEnd how) {
    BookState.CurrentChapter = BookState.PreviousChapter;
    RestoreScrollPending = 1;
    if (BookState.CurrentChapter > 0) {
        MakeChapterFileName();
        // The window behind draws when this one goes, and would take the
        // restore and record its own place: the place shown is kept for
        // the window made anew.
        const int16_t shownX = BookState.BookmarkRecord.ScrollX, shownY = BookState.BookmarkRecord.ScrollY;
        CloseChapterWindow();
        BookState.BookmarkRecord.ScrollX = shownX;
        BookState.BookmarkRecord.ScrollY = shownY;
        RestoreScrollPending = 1;
        OpenChapterWindow(BookState.ChapterFileName);
    }
    // No printer at all takes no form feed; one that could not be opened
    // or has failed is sent nothing more.
    if (how == jeNotOpened || PrinterOut.Kind() == pc::ptNone) return;
    if (how == jePrinterFailed || PrinterOut.Write("\f\r\n") != dos::deOk) {
        PrinterOut.AbandonJob();
        PrinterTargetBox("Printing to the printer target " + PrinterOut.TargetName() +
                         " stopped: " + std::strerror(PrinterOut.LastFault()) + ".");
        return;
    }
    if (const int code = PrinterOut.EndJob()) {
        MessageBox("The print command \"" + PrinterOut.Command() + "\" ended with code " + IntToStr(code) + ".",
                   mfError | mfOKButton);
    }
}

void PrintBook() {
    BookState.PreviousChapter = BookState.CurrentChapter;
    if (!OpenPrinterForJob()) return EndPrintJob(jeNotOpened);
    if (!PrinterReady()) {
        PrinterAlert();
        return EndPrintJob();
    }
    BookState.BookFileName = NameOf(FirstChapterName.View());
    BookState.CurrentChapter = 0;
    PrintFileName = ChapterName(0);
    // Ends where a file cannot be printed, the user cancels, is done, the
    // printer fails, or the last chapter a name can have is printed.
    TPrintResult result;
    while ((result = PrintUnderNotice(PrintFileName)) == prPrinted && BookState.CurrentChapter < MaxChapter) {
        BookState.CurrentChapter = static_cast<int16_t>(BookState.CurrentChapter + 1);
        PrintFileName = ChapterName(BookState.CurrentChapter);
        if (!FileExists(PrintFileName) && !FindMissingChapter()) break;
    }
    EndPrintJob(result == prPrinterFailed ? jePrinterFailed : jeDone);
}

void PrintChapter() {
    BookState.PreviousChapter = BookState.CurrentChapter;
    BookState.CurrentChapter = SelectChapterDialog();
    MakeChapterFileName();
    const bool named = BookState.CurrentChapter >= 0 && BookState.CurrentChapter <= MaxChapter;
    if (!OpenPrinterForJob()) return EndPrintJob(jeNotOpened);
    TPrintResult result = prPrinted;
    if (!PrinterReady()) {
        PrinterAlert();
    } else if (named && FileExists(BookState.ChapterFileName)) {
        result = PrintUnderNotice(BookState.ChapterFileName);
    } else {
        MessageBox("Chapter #: " + IntToStr(BookState.CurrentChapter) + " can not be found", mfWarning | mfOKButton);
    }
    EndPrintJob(result == prPrinterFailed ? jePrinterFailed : jeDone);
}

// SPDX-License-Identifier: MIT
// The commands of the Print menu. Print Book prints every chapter file from
// chapter 0 on in one job; when the next file is missing it asks whether
// printing is done, or lets the user change drive or directory and goes on
// there, so a book spread over several disks prints in one job. Print
// Chapter prints the one chapter chosen by number. Both leave the reader on
// the chapter it showed, its window rebuilt at the line it showed, and end
// the job with a form feed and a line end.
//
// A job ends early when the user cancels a printer alert, when a chapter
// file cannot be opened (an error box names it), when the printer target
// cannot be opened at its start (a box names the target and the reason;
// nothing is sent), or when a write fault is cancelled at the prompt (a box
// names the target and the reason; nothing more of the job is sent and the
// target is opened afresh by the next job); after chapter 999 Print
// Book ends as if printing were done. A number outside 0 to 999 in Print
// Chapter names no file: it is reported as not found.
#pragma once
#include <memory>

class TDialog;
class TView;

void PrintBook();
void PrintChapter();

// The steps the two commands share.
std::unique_ptr<TView> ShowPrintingNotice();   // "Printing in Progress", modeless
TDialog* NewDonePrintingDialog();   // "Are You Done Printing", not yet run
bool AskDonePrinting();   // true: done (Yes, Cancel or Esc)
// How a job ended: done (its form feed and line end are sent), with the
// target not opened at its start, or with the printer failed during it.
enum TJobEnd { jeDone, jeNotOpened, jePrinterFailed };
void EndPrintJob(TJobEnd how = jeDone);

// SPDX-License-Identifier: MIT
// Find in the chapter: "/" or Ctrl-F in a chapter window opens the "Find"
// dialog; the search runs forward from the line below the top line,
// wrapping once to the start with a note, and scrolls the found line to the
// top with the found text drawn in the viewer's selected-text colour and
// its other places on screen in the hit colour. "n"
// (or Ctrl-L) finds the next, "N" the previous, with the same text and
// options. Not found: a box names the text and the chapter, and nothing
// moves. An empty text searches nothing. With "Whole book" ticked the
// search runs through every chapter (book/find/findinbook.h). The texts
// looked for are kept in the dialog's history list. The keys plug into the
// chapter viewer's own (book/chapterviewer.h) through PlugFindKeys.
#pragma once
#include <cstdint>
#include "platform/dos/pstring.h"
#include "help/helpcontexts.h"

class TChapterViewer;

enum : uint16_t { foMatchCase = 0x0001, foWholeBook = 0x0002 };

// The dialog's data, kept between searches: the input line, then the
// check boxes.
struct TFindData {
    TString<255> Text;
    uint16_t Options = 0;
};
extern TFindData FindData;

// Adds the keys of find to every chapter viewer's; once is enough.
void PlugFindKeys();

// Runs "Find"; true when it ended with OK and a text to look for.
bool FindDialog();

// "Find" and then the first place of its text: forward from the line below
// the top line, or backward from the line above it; a whole-book search
// when that is ticked.
void FindFromDialog(TChapterViewer& viewer, bool backward);

// The next (or previous) place of FindData's text in the viewer's chapter,
// from the place shown; reports a wrap or a miss itself.
void FindInChapter(TChapterViewer& viewer, bool backward);

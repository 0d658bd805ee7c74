// SPDX-License-Identifier: MIT
// The dialogs of the chapter moves.
#pragma once
#include <cstdint>

class TView;

// Runs "Select Chapter" and gives the number typed (StrToInt of the field,
// kept in ChapterInput for the next time), however the dialog was closed.
// It stands at (40, 14) of the desktop, not centred; a desktop too small
// for that moves it in, at most to the top left corner.
// The field has the focus with its text selected, so typing replaces the
// last number. A dialog refused for low memory gives CurrentChapter and
// leaves ChapterInput: Select then opens the chapter shown anew, which low
// memory refuses as it refuses any move.
int16_t SelectChapterDialog();

// The same dialog, saying also whether it was closed with Esc or the close
// icon (Chosen false): Select a Chapter then leaves everything as it was.
// The number typed is kept in ChapterInput either way.
struct TChapterChoice {
    int16_t Number;
    bool Chosen;
};
TChapterChoice AskChapter();

// Runs "Contents", the list of the book's chapters (book/contentslist.h)
// with the one shown focused, and gives the chapter chosen, or -1 when the
// list was closed without a choice.
int ChooseFromContents();

// Puts the modeless "Loading next Chapter" notice on the desktop; it reaches
// the terminal once the work has taken LoadingNoticeDelayMs (the reading
// asks, pc::FlushScreenIfDue), so a quick move shows no frame between the
// old chapter and the new. The caller deletes it when the new window is up.
extern int LoadingNoticeDelayMs;   // 150
TView* ShowLoadingNotice();

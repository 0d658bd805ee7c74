// The dialogs of the chapter moves.
#pragma once
#include <cstdint>

class TView;

// Runs "Select Chapter" and gives the number typed (StrToInt of the field,
// kept in ChapterInput for the next time), however the dialog was closed.
// The field has the focus with its text selected, so typing replaces the
// last number. A dialog refused for low memory gives CurrentChapter, so
// nothing moves.
int16_t SelectChapterDialog();

// Puts the modeless "Loading next Chapter" notice on the desktop and shows
// it at once; the caller deletes it when the new window is up.
TView* ShowLoadingNotice();

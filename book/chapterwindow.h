// SPDX-License-Identifier: MIT
// TChapterWindow: one chapter on the whole desktop, with a vertical scroll
// bar on its right edge, the chapter's bare name as its title, no number, no
// close icon and no shadow. It moves, resizes and zooms like any window.
// Its frame shows where in the chapter it stands (book/chapterframe.h).
//
// A chapter is always read by its bare name from the current directory:
// the directory part of the name given is dropped.
#pragma once
#include <string_view>
#include "platform/dos/pstring.h"
#include "platform/tv/windows/window.h"

class TChapterViewer;

class TChapterWindow : public TWindow {
public:
    // fileName is replaced by its bare form.
    explicit TChapterWindow(TString<79>& fileName);
    // A blue window's eight entries, then the find's hit colour (the
    // application's entry 72).
    TPalette& GetPalette() const override;
    TChapterViewer* Viewer = nullptr;
};

// Makes a chapter window, names it in ChapterWindow and puts it on the
// desktop in front. A refused window (the file cannot be read, or memory is
// low) leaves ChapterWindow null and the desktop as it was.
void OpenChapterWindow(std::string_view fileName);

// True once any chapter window has been put on the desktop in this run.
extern bool ChapterEverShown;
// The chapter number and file name the last window put there was opened
// as, and where its text stood when it was closed: where the reader was
// while a move to another chapter is under way.
extern int16_t ShownChapter;
extern TString<79> ShownChapterFile;
extern TPoint ShownScroll;

// Destroys the window ChapterWindow names, if any, and clears it.
void CloseChapterWindow();

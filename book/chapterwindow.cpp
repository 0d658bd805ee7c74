// SPDX-License-Identifier: MIT
#include "book/chapterwindow.h"

#include "book/bookglobals.h"
#include "book/chapterframe.h"
#include "book/chapterviewer.h"
#include "book/paths.h"
#include "platform/tv/desktop.h"
#include "platform/tv/program.h"
#include "platform/tv/windows/scrollbar.h"

namespace {

// Puts a chapter window on the desktop and takes it away again, with ChapterWindow naming the
// current one. Opening builds the window, lets ValidView refuse it, then inserts it and records
// what was opened; closing saves the scroll offsets first. Those records outlive the window.
TRect DeskTopExtent() { return DeskTop->GetExtent(); }

// Changes the caller's string in place while the base class is being constructed, so the
// constructor's body already hands the bare name to the viewer.
TString<79>& Bare(TString<79>& name) {
    name = BareName(name);
    return name;
}

}   // namespace

bool ChapterEverShown = false;
int16_t ShownChapter = 0;
TString<79> ShownChapterFile;
TPoint ShownScroll{0, 0};

TChapterWindow::TChapterWindow(TString<79>& fileName) : TWindow(DeskTopExtent(), Bare(fileName), wnNoNumber) {
    // The frame that shows the place in the chapter, in place of the plain one.
    delete Frame;
    auto* frame = new TChapterFrame(GetExtent());
    Frame = frame;
    Insert(Frame);
    Options |= ofTileable;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    State &= ~sfShadow;
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Viewer = new TChapterViewer(r, nullptr, v, fileName);
    frame->Viewer = Viewer;
    Insert(Viewer);
}

TPalette& TChapterWindow::GetPalette() const {
    static TPalette palette(cpBlueWindow "\x48", 9);
    return palette;
}

void OpenChapterWindow(std::string_view fileName) {
    TString<79> name = fileName;
    ChapterWindow = new TChapterWindow(name);
    ChapterWindow->HelpCtx = hcNoContext;
    ChapterWindow->Options |= ofTileable | ofFramed;
    ChapterWindow->Flags &= ~wfClose;
    ChapterWindow->Number = 0;
    ChapterWindow = Application->ValidView(ChapterWindow);
    if (!ChapterWindow) return;
    DeskTop->Insert(ChapterWindow);
    ChapterEverShown = true;
    // Reached once ValidView has accepted the window, so a refused chapter leaves the previous
    // one's number and name in place.
    ShownChapter = BookState.CurrentChapter;
    ShownChapterFile = BookState.ChapterFileName;
}

void CloseChapterWindow() {
    // Delta is read before the delete, which takes the viewer with it.
    if (ChapterWindow && ChapterWindow->Viewer) ShownScroll = ChapterWindow->Viewer->Delta;
    delete ChapterWindow;
    ChapterWindow = nullptr;
}

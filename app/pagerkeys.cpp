// SPDX-License-Identifier: MIT
#include "app/pagerkeys.h"

#include <algorithm>
#include <string_view>
#include <vector>
#include "app/commands.h"
#include "book/bookglobals.h"
#include "book/chapternames.h"
#include "book/chaptertitles.h"
#include "book/chapterviewer.h"
#include "book/find/find.h"
#include "book/paths.h"
#include "platform/dos/dos.h"
#include "platform/tv/screen.h"
#include "platform/tv/system/event.h"
#include "platform/tv/windows/window.h"

namespace {

// A page is the view's height less the line kept, as PgUp and PgDn move.
int Page(const TChapterViewer& v) { return std::max(1, v.Size.Y - 1); }

// The next chapter is a command of the application, not of the viewer,
// whose window the move destroys.
void Command(TChapterViewer& v, uint16_t command) {
    // Queued, not carried out here, so the viewer's key handler can return before its window goes.
    TEvent e = MakeCommandEvent(evCommand, command);
    v.PutEvent(e);
}

void PageDownOrNextChapter(TChapterViewer& v) {
    // With 20 rows and 100 lines, a top line of 79 still scrolls; at 80 the last line shows and
    // the next chapter is tried.
    if (v.Delta.Y + v.Size.Y < v.Limit.Y) return v.ScrollTo(v.Delta.X, v.Delta.Y + Page(v));
    // Kept as an int so that the range test comes before the narrowing to int16_t.
    const int next = BookState.CurrentChapter + 1;
    if (next >= 0 && next <= MaxChapter && FileExists(ChapterName(static_cast<int16_t>(next))))
        Command(v, cmNextChapter);
}

void ScrollBy(TChapterViewer& v, int lines) { v.ScrollTo(v.Delta.X, v.Delta.Y + lines); }
// At least 1, so that a view of one row still moves.
int HalfPage(const TChapterViewer& v) { return std::max(1, v.Size.Y / 2); }

void PageUp(TChapterViewer& v) { ScrollBy(v, -Page(v)); }
void PageDown(TChapterViewer& v) { ScrollBy(v, Page(v)); }
void LineDown(TChapterViewer& v) { ScrollBy(v, 1); }
void LineUp(TChapterViewer& v) { ScrollBy(v, -1); }
void HalfPageDown(TChapterViewer& v) { ScrollBy(v, HalfPage(v)); }
void HalfPageUp(TChapterViewer& v) { ScrollBy(v, -HalfPage(v)); }
void FirstLine(TChapterViewer& v) { v.ScrollTo(v.Delta.X, 0); }
// Puts the last line on the bottom row; a chapter of 10 lines in 20 rows asks for -10.
void LastLine(TChapterViewer& v) { v.ScrollTo(v.Delta.X, v.Limit.Y - v.Size.Y); }
void Quit(TChapterViewer& v) { Command(v, cmQuit); }
void Stop(TChapterViewer&) { dos::StopProgram(); }
void Help(TChapterViewer& v) { Command(v, cmHelp); }
void FindBackward(TChapterViewer& v) { FindFromDialog(v, true); }
// Video memory still holds the screen; only the terminal lost it.
void Repaint(TChapterViewer&) { RepaintVideo(); }
void Contents(TChapterViewer& v) { Command(v, cmContents); }

// A double click on an entry of chapter 0's contents list opens its chapter.
bool OpenContentsLine(TChapterViewer& v, int line) {
    const auto* window = dynamic_cast<const TWindow*>(v.Owner);
    // The window's title tells whether this is chapter 0; a viewer whose owner is no TWindow is
    // turned away too.
    if (!window || window->Title != BareName(ChapterName(0))) return false;
    std::vector<std::string_view> lines;
    for (int i = 0; i < v.Lines->Count; ++i) lines.push_back(v.Lines->LineAt(i));
    for (const TContentsEntry& e : MadeContents(lines)) {
        // Both ends count, so any line of an entry that runs over several opens it.
        if (line < e.FirstLine || line > e.LastLine) continue;
        TEvent open = MakeCommandEvent(evCommand, cmOpenChapter);
        // The chapter number travels in InfoLong, where TReaderApp::HandleEvent reads it for
        // GoToChapter.
        open.InfoLong = e.Chapter;
        v.PutEvent(open);
        return true;
    }
    return false;
}

// Each row gives either a key code or a character, with 0 for the other; characters keep their
// case, which tells g from G.
const TViewerKey PagerKeys[] = {
    {0, ' ', PageDownOrNextChapter},
    {0, 'b', PageUp},
    {0, 'g', FirstLine},
    {0, 'G', LastLine},
    {0, 'q', Quit},
    {GetCtrlCode('Z'), 0, Stop},
    {0, 'j', LineDown},
    {0, 'k', LineUp},
    {0, 'f', PageDown},
    {0, 'd', HalfPageDown},
    {0, 'u', HalfPageUp},
    {0, 'h', Help},
    {0, '?', FindBackward},
    {0, 'r', Repaint},
    {GetCtrlCode('R'), 0, Repaint},
    {0, 't', Contents},
};

}   // namespace

void PlugPagerKeys() {
    PlugViewerKeys(PagerKeys);
    PlugLineDoubleClick(OpenContentsLine);
}

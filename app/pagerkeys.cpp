#include "app/pagerkeys.h"

#include <algorithm>
#include "app/commands.h"
#include "book/bookglobals.h"
#include "book/chapternames.h"
#include "book/chapterviewer.h"
#include "book/paths.h"
#include "platform/dos/dos.h"
#include "platform/tv/system/event.h"

namespace {

// A page is the view's height less the line kept, as PgUp and PgDn move.
int Page(const TChapterViewer& v) { return std::max(1, v.Size.Y - 1); }

// The next chapter is a command of the application, not of the viewer,
// whose window the move destroys.
void Command(TChapterViewer& v, uint16_t command) {
    TEvent e = MakeCommandEvent(evCommand, command);
    v.PutEvent(e);
}

void PageDownOrNextChapter(TChapterViewer& v) {
    if (v.Delta.Y + v.Size.Y < v.Limit.Y) return v.ScrollTo(v.Delta.X, v.Delta.Y + Page(v));
    const int next = CurrentChapter + 1;
    if (next >= 0 && next <= MaxChapter && FileExists(ChapterName(static_cast<int16_t>(next))))
        Command(v, cmNextChapter);
}

void PageUp(TChapterViewer& v) { v.ScrollTo(v.Delta.X, v.Delta.Y - Page(v)); }
void FirstLine(TChapterViewer& v) { v.ScrollTo(v.Delta.X, 0); }
void LastLine(TChapterViewer& v) { v.ScrollTo(v.Delta.X, v.Limit.Y - v.Size.Y); }
void Quit(TChapterViewer& v) { Command(v, cmQuit); }
void Stop(TChapterViewer&) { dos::StopProgram(); }

const TViewerKey PagerKeys[] = {
    {0, ' ', PageDownOrNextChapter},
    {0, 'b', PageUp},
    {0, 'g', FirstLine},
    {0, 'G', LastLine},
    {0, 'q', Quit},
    {GetCtrlCode('Z'), 0, Stop},
};

}  // namespace

void PlugPagerKeys() { PlugViewerKeys(PagerKeys); }

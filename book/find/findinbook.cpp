// SPDX-License-Identifier: MIT
#include "book/find/findinbook.h"

#include <memory>
#include <string>

#include "book/bookglobals.h"
#include "book/chapternames.h"
#include "book/chapters.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/find/foundlist.h"
#include "book/find/hitmarks.h"
#include "book/search/booksearch.h"
#include "platform/pc/clock.h"
#include "platform/pc/video.h"
#include "platform/tv/controls/button.h"
#include "platform/tv/controls/statictext.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/program.h"
#include "platform/tv/windows/scrollbar.h"
#include "help/helpcontexts.h"

namespace {

// The notice of a search under way; its text is replaced as it goes.
class TSearchNotice {
public:
    // The dialog is inserted into the desktop, not executed, so the constructor returns and the
    // search can run beneath it. Dialog owns it and takes it down when the notice goes out of
    // scope; Text belongs to the dialog and is only borrowed here.
    TSearchNotice() {
        auto* dialog = new TDialog(TRect(0, 0, 50, 9), "Find in the book");
        dialog->Options |= ofCentered;
        // Without a close box the mouse cannot close a dialog that Dialog still owns.
        dialog->Flags &= ~wfClose;
        TRect r = dialog->GetExtent();
        r.Grow(-1, -1);
        Text = new TStaticText(r, "");
        dialog->Insert(Text);
        DeskTop->Insert(dialog);
        Dialog.reset(dialog);
    }
    void Show(const TBookSearch& s) {
        // Character 3 centres a static text's line and 13 ends it. Adding More to the listed hits
        // suits both kinds of search: 1000 listed and 25 more show as 1025, and a threaded search
        // that has listed nothing yet shows More alone.
        Text->Text = "\x0D\x03Searching " + ChapterName(s.Chapter) + "\x0D\x03" +
                     std::to_string(s.Hits.size() + s.More) +
                     " found so far\x0D\x0D\x03"
                     "Esc stops the search";
        Text->DrawView();
        pc::FlushScreen();
    }

private:
    std::unique_ptr<TDialog> Dialog;
    TStaticText* Text;
};

// "Found in the book": the hits, and the one chosen (null for none).
const TBookHit* ChooseHit(const TBookSearch& s) {
    // The result points into s.Hits, so s must outlive its use.
    auto* dialog = new TDialog(TRect(0, 0, 76, 20), "Found in the book");
    dialog->Options |= ofCentered;
    dialog->HelpCtx = hcFind;
    auto* bar = new TScrollBar(TRect(73, 2, 74, 16));
    dialog->Insert(bar);
    auto* list = new TFoundList(TRect(2, 2, 73, 16), bar, s.Hits, s.More);
    dialog->Insert(list);
    dialog->Insert(new TButton(TRect(24, 17, 36, 19), "~O~pen", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(39, 17, 51, 19), "Cancel", cmCancel, bfNormal));
    list->Select();
    // ValidView disposes of a dialog that it rejects, so nothing is left to delete on null.
    dialog = Application->ValidView(dialog);
    if (!dialog) return nullptr;
    const bool open = DeskTop->ExecView(dialog) == cmOK;
    // Read before the delete below, since the list goes with its dialog. It is null too when OK is
    // pressed on the row that counts the unlisted hits.
    const TBookHit* hit = open ? list->FocusedHit() : nullptr;
    delete dialog;
    return hit;
}

}   // namespace

void FindInBook(const std::string& text, bool matchCase) {
    TBookSearch search;
    {
        // The inner block takes the notice off the desktop before the message box or the list
        // opens.
        TSearchNotice notice;
        // One tick behind the clock, so that the first report differs from it and is drawn; the
        // unsigned wrap at tick 0 does no harm.
        uint32_t shownTick = pc::TimerTicks() - 1;
        std::size_t shownHits = 0;
        search = SearchBook(
            text, matchCase,
            [&](const TBookSearch& s) {
                // Asked on every report, while Esc is polled only on those that redraw the notice.
                if (Application->EndPending()) return false;
                // Shown at once for the first hit, else at most once a tick.
                const std::size_t hits = s.Hits.size() + s.More;
                if (pc::TimerTicks() == shownTick && !(hits > 0 && shownHits == 0)) return true;
                shownTick = pc::TimerTicks();
                shownHits = hits;
                notice.Show(s);
                return !Application->EscapePressed();
            },
            SearchThreads());
    }
    // A stopped search that found something still goes on to the list; Stopped only changes the
    // wording of a miss.
    if (search.Hits.empty()) {
        MessageBox("\"" + text + "\" was not found in " + (search.Stopped ? "the chapters searched." : "the book."),
                   mfInformation | mfOKButton);
        return;
    }
    const TBookHit* hit = ChooseHit(search);
    if (!hit || !GoToChapter(hit->Chapter)) return;
    // Goes before the marking, which reads the viewer's scroll position and leaves out its current
    // hit.
    ChapterWindow->Viewer->ShowHit(hit->Line, hit->Col, hit->Length);
    MarkHitsInView(*ChapterWindow->Viewer, text, matchCase);
}

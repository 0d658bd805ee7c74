#include "book/booksearch.h"

#include <memory>
#include <string>

#include "book/bookglobals.h"
#include "book/patchblock.h"
#include "book/chapternames.h"
#include "book/chapters.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/find.h"
#include "book/numbers.h"
#include "book/paths.h"
#include "book/textlines.h"
#include "book/textsearch.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"
#include "platform/pc/clock.h"
#include "platform/pc/video.h"
#include "platform/tv/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/dialog.h"
#include "platform/tv/msgbox.h"
#include "platform/tv/program.h"
#include "platform/tv/scrollbar.h"
#include "platform/tv/statictext.h"

namespace {

// SplitFile asks a plain function whether to go on; it reaches the search
// under way through this.
const std::function<bool()>* KeepGoing = nullptr;
bool AskKeepGoing() { return (*KeepGoing)(); }

// A compressed chapter is exploded straight into the splitter: the work
// file belongs to the window shown and is left alone.
struct TExplodeToLines {
    dos::TFile& File;
    TLineSplitter& Splitter;
    bool Stopped = false;
};

unsigned int ReadChapter(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExplodeToLines*>(param);
    std::size_t got = 0;
    if (x->Stopped || x->File.Read(buffer, *size, got) != 0) return 0;
    return static_cast<unsigned int>(got);
}

void WriteLines(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExplodeToLines*>(param);
    if (!x->Stopped) x->Stopped = !x->Splitter.Feed(buffer, *size) || !AskKeepGoing();
}

// The chapter's lines through the splitter, as the window would read them.
void SplitChapter(dos::TFile& file, TLineSplitter& splitter) {
    if (!CompressedChapters) {
        SplitFile(file, splitter, AskKeepGoing);
        return;
    }
    auto work = std::make_unique<dcl::TWorkArea>();   // zeroed
    TExplodeToLines x{file, splitter};
    explode(ReadChapter, WriteLines, work->Bytes, &x);
    if (!x.Stopped) splitter.Finish();   // what came before any damage counts
}

struct THitSink : TLineSink {
    THitSink(TBookSearch& search, std::string_view text, bool matchCase, const TSearchProgress& progress)
        : Search(search), Text(text), MatchCase(matchCase), Progress(progress) {}
    TBookSearch& Search;
    std::string_view Text;
    bool MatchCase;
    const TSearchProgress& Progress;
    int LineNo = 0;

    bool Line(std::string_view line) override {
        const int no = LineNo++;
        const std::size_t col = FindForward(line, Text, MatchCase);
        if (col == std::string_view::npos) return true;
        if (Search.Hits.size() < static_cast<std::size_t>(MaxListedHits))
            Search.Hits.push_back({Search.Chapter, no, col, std::string(line)});
        else
            ++Search.More;
        Search.Stopped = !Progress(Search);
        return !Search.Stopped;
    }
};

}  // namespace

TBookSearch SearchBook(std::string_view text, bool matchCase, const TSearchProgress& progress) {
    TBookSearch search;
    if (text.empty()) return search;
    const std::function<bool()> keepGoing = [&] {
        search.Stopped = !progress(search);
        return !search.Stopped;
    };
    for (; search.Chapter <= 999 && !search.Stopped; ++search.Chapter) {
        const std::string name = ChapterName(search.Chapter);
        if (!FileExists(name)) break;
        if (!keepGoing()) break;
        dos::TFile file;
        if (file.Open(name, dos::omRead, dos::fkRegularOnly) != 0) continue;   // unreadable: passed over
        THitSink sink(search, text, matchCase, progress);
        TLineSplitter splitter(sink);
        KeepGoing = &keepGoing;
        SplitChapter(file, splitter);
        KeepGoing = nullptr;
    }
    return search;
}

namespace {

// The notice of a search under way; its text is replaced as it goes.
class TSearchNotice {
public:
    TSearchNotice() {
        auto* dialog = new TDialog(TRect(0, 0, 50, 9), "Find in the book");
        dialog->Options |= ofCentered;
        dialog->Flags &= ~wfClose;
        TRect r = dialog->GetExtent();
        r.Grow(-1, -1);
        Text = new TStaticText(r, "");
        dialog->Insert(Text);
        DeskTop->Insert(dialog);
        Dialog.reset(dialog);
    }
    void Show(const TBookSearch& s) {
        Text->Text = "\x0D\x03Searching " + ChapterName(s.Chapter) + "\x0D\x03" +
                     std::to_string(s.Hits.size() + s.More) + " found so far\x0D\x0D\x03Esc stops the search";
        Text->DrawView();
        pc::FlushScreen();
    }

private:
    std::unique_ptr<TDialog> Dialog;
    TStaticText* Text;
};

// "Found in the book": the hits, and the one chosen (null for none).
const TBookHit* ChooseHit(const TBookSearch& s) {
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
    dialog = Application->ValidView(dialog);
    if (!dialog) return nullptr;
    const bool open = DeskTop->ExecView(dialog) == cmOK;
    const TBookHit* hit = open ? list->FocusedHit() : nullptr;
    delete dialog;
    return hit;
}

}  // namespace

void FindInBook() {
    const std::string text = FindData.Text.Str();
    TBookSearch search;
    {
        TSearchNotice notice;
        uint32_t shownTick = pc::TimerTicks() - 1;
        std::size_t shownHits = 0;
        search = SearchBook(text, FindData.Options & foMatchCase, [&](const TBookSearch& s) {
            // Shown at once for the first hit, else at most once a tick.
            const std::size_t hits = s.Hits.size() + s.More;
            if (pc::TimerTicks() == shownTick && !(hits > 0 && shownHits == 0)) return true;
            shownTick = pc::TimerTicks();
            shownHits = hits;
            notice.Show(s);
            return !Application->EscapePressed();
        });
    }
    if (search.Hits.empty()) {
        MessageBox("\"" + text + "\" was not found in " + (search.Stopped ? "the chapters searched." : "the book."),
                   mfInformation | mfOKButton);
        return;
    }
    const TBookHit* hit = ChooseHit(search);
    if (!hit || !GoToChapter(hit->Chapter)) return;
    ChapterWindow->Viewer->ShowHit(hit->Line, hit->Col, text.size());
}

#include "book/booksearch.h"

#include <algorithm>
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
#include "platform/tv/controls/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/dialog.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/program.h"
#include "platform/tv/scrollbar.h"
#include "platform/tv/controls/statictext.h"

namespace {

struct THitSink : TLineSink {
    THitSink(TBookSearch& search, const TTextMatcher& matcher, const TSearchProgress& progress)
        : Search(search), Matcher(matcher), Progress(progress) {}
    TBookSearch& Search;
    const TTextMatcher& Matcher;
    const TSearchProgress& Progress;
    std::size_t LineNo = 0;

    bool Line(std::string_view line) override {
        const auto no = static_cast<int>(LineNo++);
        const std::size_t col = Matcher.Find(line);
        if (col == std::string_view::npos) return true;
        if (Search.Hits.size() < static_cast<std::size_t>(MaxListedHits))
            Search.Hits.push_back({Search.Chapter, no, col, std::string(line)});
        else
            ++Search.More;
        Search.Stopped = !Progress(Search);
        return !Search.Stopped;
    }
};

// One chapter's text, block by block. Only the lines where the text
// stands in the block's bytes are split and searched; the lines between
// are only counted through, so most of a book is passed over at the speed
// of memchr. A block's first line may go on from the block before (and a
// match may run across the seam): it is always split.
class TChapterScan {
public:
    TChapterScan(TBookSearch& search, const TTextMatcher& matcher, const TSearchProgress& progress)
        : Search(search), Matcher(matcher), Progress(progress), Sink(search, matcher, progress), Splitter(Sink) {}

    // False once the text has ended or the search is to stop.
    bool Feed(const char* data, std::size_t count) {
        if (!FeedLines(data, count)) return false;
        Search.Stopped = !Progress(Search);
        return !Search.Stopped;
    }
    void Finish() {
        if (!Search.Stopped) Splitter.Finish();
    }

private:
    bool FeedLines(const char* data, std::size_t count) {
        const std::string_view block(data, count);
        std::size_t pos = LineEnd(block, 0);
        if (!Splitter.Feed(data, pos)) return false;
        while (pos < count) {
            const std::size_t at = Matcher.Find(block, pos);
            const std::size_t from = at == std::string_view::npos ? count : LineStart(block, pos, at);
            std::size_t lines = 0;
            // Once the list is full, hits are only counted: their line numbers are not needed.
            const bool numbered = Search.Hits.size() < static_cast<std::size_t>(MaxListedHits);
            if (from > pos && !Splitter.Skip(data + pos, from - pos, lines, numbered))
                return Splitter.Feed(data + pos, count - pos);   // a Ctrl-Z: the rules decide
            Sink.LineNo += lines;
            if (at == std::string_view::npos) break;
            const std::size_t end = LineEnd(block, at);
            if (!Splitter.Feed(data + from, end - from)) return false;
            pos = end;
        }
        return true;
    }
    // Just past the line end at or after at (its CR; an LF after it is
    // the splitter's to pass over), or the block's end.
    static std::size_t LineEnd(std::string_view block, std::size_t at) {
        const std::size_t cr = block.find('\r', at);
        return cr == std::string_view::npos ? block.size() : cr + 1;
    }
    // Where the line that holds at begins, not before pos.
    static std::size_t LineStart(std::string_view block, std::size_t pos, std::size_t at) {
        const std::size_t cr = block.substr(pos, at - pos).rfind('\r');
        return cr == std::string_view::npos ? pos : pos + cr + 1;
    }

    TBookSearch& Search;
    const TTextMatcher& Matcher;
    const TSearchProgress& Progress;
    THitSink Sink;
    TLineSplitter Splitter;
};

// A compressed chapter is exploded straight into the scan: the work file
// belongs to the window shown and is left alone.
struct TExplodeToScan {
    dos::TFile& File;
    TChapterScan& Scan;
    bool Stopped = false;
};

unsigned int ReadChapter(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExplodeToScan*>(param);
    std::size_t got = 0;
    if (x->Stopped || x->File.Read(buffer, *size, got) != 0) return 0;
    return static_cast<unsigned int>(got);
}

void WriteScan(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExplodeToScan*>(param);
    if (!x->Stopped) x->Stopped = !x->Scan.Feed(buffer, *size);
}

// The chapter's text through the scan, as the window would read it: what
// came before a read error or damage counts.
void ScanChapter(dos::TFile& file, TChapterScan& scan) {
    if (CompressedChapters) {
        auto work = std::make_unique<dcl::TWorkArea>();   // zeroed
        TExplodeToScan x{file, scan};
        dcl::ExplodeStream(ReadChapter, WriteScan, work->Bytes, &x);   // no library: nothing found
    } else {
        static char block[64 * 1024];
        for (std::size_t got = 0; file.Read(block, sizeof block, got) == 0 && got > 0;) {
            if (!scan.Feed(block, got)) return;
            if (got < sizeof block) break;   // Read fills the block but at the end of the file
        }
    }
    scan.Finish();
}

}  // namespace

TBookSearch SearchBook(std::string_view text, bool matchCase, const TSearchProgress& progress) {
    TBookSearch search;
    if (text.empty()) return search;
    const TTextMatcher matcher(text, matchCase);
    for (; search.Chapter <= 999; ++search.Chapter) {
        const std::string name = ChapterName(search.Chapter);
        // Opened first: whether it exists is asked only of one that cannot be opened.
        dos::TFile file;
        const bool opened = file.Open(name, dos::omRead, dos::fkRegularOnly) == 0;
        if (!opened && !FileExists(name)) break;
        search.Stopped = !progress(search);
        if (search.Stopped) break;
        if (!opened) continue;   // unreadable: passed over
        TChapterScan scan(search, matcher, progress);
        ScanChapter(file, scan);
        if (search.Stopped) break;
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

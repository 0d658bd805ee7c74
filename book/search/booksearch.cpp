#include "book/search/booksearch.h"

#include <memory>
#include <string>

#include "book/chapternames.h"
#include "book/patchblock.h"
#include "book/paths.h"
#include "book/search/textsearch.h"
#include "book/textlines.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"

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

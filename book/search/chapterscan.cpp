// SPDX-License-Identifier: MIT
#include "book/search/chapterscan.h"

#include <memory>
#include <string>

#include "book/patchblock.h"
#include "book/search/chaptermatcher.h"
#include "platform/dcl/dcl.h"

TChapterScan::TChapterScan(TBookSearch& search, const TChapterMatcher& matcher, const TSearchProgress& progress,
                           const std::size_t& keep)
    : Search(search), Matcher(matcher), Progress(progress), Keep(keep), Sink(*this), Splitter(Sink) {}

bool TChapterScan::THitSink::Line(std::string_view line) {
    const auto no = static_cast<int>(LineNo++);
    const TSpan hit = Scan.Matcher.Find(line, 0, Scan.Splitter.Utf8());
    if (!hit.Found()) return true;
    TBookSearch& search = Scan.Search;
    if (Scan.Keeping())
        search.Hits.push_back({search.Chapter, no, hit.At, std::string(line), hit.Length, Scan.Splitter.Utf8()});
    else ++search.More;
    search.Stopped = !Scan.Progress(search);
    return !search.Stopped;
}

bool TChapterScan::Feed(const char* data, std::size_t count) {
    if (!FeedLines(data, count)) return false;
    Search.Stopped = !Progress(Search);
    return !Search.Stopped;
}

void TChapterScan::Finish() {
    if (!Search.Stopped) Splitter.Finish();
}

namespace {

// Just past the line end at or after at (its CR; an LF after it is the
// splitter's to pass over), or the block's end.
std::size_t LineEnd(std::string_view block, std::size_t at) {
    const std::size_t cr = block.find('\r', at);
    return cr == std::string_view::npos ? block.size() : cr + 1;
}

// Where the line that holds at begins, not before pos.
std::size_t LineStart(std::string_view block, std::size_t pos, std::size_t at) {
    const std::size_t cr = block.substr(pos, at - pos).rfind('\r');
    return cr == std::string_view::npos ? pos : pos + cr + 1;
}

}   // namespace

bool TChapterScan::FeedLines(const char* data, std::size_t count) {
    const std::string_view block(data, count);
    std::size_t pos = LineEnd(block, 0);
    if (!Splitter.Feed(data, pos)) return false;
    while (pos < count) {
        const std::size_t at = Matcher.Find(block, pos, Splitter.Utf8()).At;
        const std::size_t from = at == std::string_view::npos ? count : LineStart(block, pos, at);
        std::size_t lines = 0;
        // Once no more hits are kept, they are only counted: their line numbers are not needed.
        if (from > pos && !Splitter.Skip(data + pos, from - pos, lines, Keeping()))
            return Splitter.Feed(data + pos, count - pos);   // a Ctrl-Z: the rules decide
        Sink.LineNo += lines;
        if (at == std::string_view::npos) break;
        const std::size_t end = LineEnd(block, at);
        if (!Splitter.Feed(data + from, end - from)) return false;
        pos = end;
    }
    return true;
}

namespace {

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

}   // namespace

void ScanChapter(dos::TFile& file, TChapterScan& scan, std::span<char> buffer) {
    if (CompressedChapters) {
        auto work = std::make_unique<dcl::TWorkArea>();   // zeroed
        TExplodeToScan x{file, scan};
        dcl::ExplodeStream(ReadChapter, WriteScan, work->Bytes, &x);   // no library: nothing found
    } else {
        for (std::size_t got = 0; file.Read(buffer.data(), buffer.size(), got) == 0 && got > 0;) {
            if (!scan.Feed(buffer.data(), got)) return;
            if (got < buffer.size()) break;   // Read fills the buffer but at the end of the file
        }
    }
    scan.Finish();
}

// SPDX-License-Identifier: MIT
// The hits of one chapter's text, read by the chapter window's text rules
// (book/textlines.h), block by block. Only the lines where the text stands
// in a block's bytes are split and searched; the lines between are only
// counted through, so most of a book is passed over at the speed of memchr.
// A block's first line may go on from the block before (and a match may run
// across the seam): it is always split. A chapter's kind (code page 437 or
// UTF-8) is the splitter's, known after its first line. A line holding the text is one hit,
// at its first match.
//
// The hits go to a TBookSearch: the first keep of them into Hits, the rest
// only counted in More. The progress report is asked after every hit and
// every block, and false stops the scan with Stopped set.
#pragma once
#include <cstddef>
#include <span>
#include "book/search/bookhits.h"
#include "book/text/textlines.h"
#include "platform/dos/dos.h"

class TChapterMatcher;

class TChapterScan {
public:
    // keep may be lowered while the scan runs (by the progress report):
    // hits past it are then only counted.
    TChapterScan(TBookSearch& search, const TChapterMatcher& matcher, const TSearchProgress& progress,
                 const std::size_t& keep);
    TChapterScan(const TChapterScan&) = delete;
    TChapterScan& operator=(const TChapterScan&) = delete;

    // The next bytes of the text; false once it has ended or the search is
    // to stop.
    bool Feed(const char* data, std::size_t count);
    // The end of the bytes: a last line without a line end.
    void Finish();

private:
    struct THitSink : TLineSink {
        THitSink(TChapterScan& scan) : Scan(scan) {}
        bool Line(std::string_view line) override;
        TChapterScan& Scan;
        std::size_t LineNo = 0;
    };
    bool FeedLines(const char* data, std::size_t count);
    bool Keeping() const { return Search.Hits.size() < Keep; }

    TBookSearch& Search;
    const TChapterMatcher& Matcher;
    const TSearchProgress& Progress;
    const std::size_t& Keep;
    THitSink Sink;
    TLineSplitter Splitter;
};

// The block a chapter is read in.
constexpr std::size_t ChapterBlockBytes = 64 * 1024;

// The text of an open chapter file through the scan, as the window would
// read it, in blocks of buffer's size (ChapterBlockBytes): what came before a read error or
// damage counts. In a compressed book the chapter is exploded on the way,
// straight into the scan: the work file belongs to the window shown and is
// left alone.
void ScanChapter(dos::TFile& file, TChapterScan& scan, std::span<char> buffer);

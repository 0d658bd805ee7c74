// SPDX-License-Identifier: MIT
#include "book/search/booksearch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "book/chapternames.h"
#include "book/paths.h"
#include "book/search/chapterscan.h"
#include "book/search/parallelsearch.h"
#include "book/search/chaptermatcher.h"
#include "platform/dos/dos.h"
#include "platform/dos/process/workers.h"

namespace {

// Applied in SearchThreads and again in SearchBook, whose callers may pass any number.
constexpr int MostThreads = 16;

// The search in the calling thread; one block buffer serves all chapters.
TBookSearch SearchInTurn(const TChapterMatcher& matcher, const TSearchProgress& progress) {
    TBookSearch search;
    const std::size_t keep = MaxListedHits;
    std::vector<char> block(ChapterBlockBytes);
    for (; search.Chapter <= 999; ++search.Chapter) {
        const std::string name = ChapterName(search.Chapter);
        // Opened first: whether it exists is asked only of one that cannot be opened.
        dos::TFile file;
        const bool opened = file.Open(name, dos::omRead, dos::fkRegularOnly) == 0;
        // Leaves Chapter at the missing number, which the result reports.
        if (!opened && !FileExists(name)) break;
        search.Stopped = !progress(search);
        if (search.Stopped) break;
        if (!opened) continue;   // unreadable: passed over
        TChapterScan scan(search, matcher, progress, keep);
        ScanChapter(file, scan, block);
        // Leaving before the loop's increment keeps Chapter at the place of the stop. ScanChapter
        // sets Stopped through the search that scan was given.
        if (search.Stopped) break;
    }
    return search;
}

}   // namespace

int SearchThreads() { return std::min(dos::ProcessorCount(), MostThreads); }

TBookSearch SearchBook(std::string_view text, bool matchCase, const TSearchProgress& progress, int threads) {
    // Returns before a matcher is built or progress is reported, so an empty text gives no hits.
    if (text.empty()) return {};
    const TChapterMatcher matcher(text, matchCase);
    // A count of 1 or less, zero and negative included, searches in turn.
    return threads > 1 ? SearchInParallel(matcher, progress, std::min(threads, MostThreads))
                       : SearchInTurn(matcher, progress);
}

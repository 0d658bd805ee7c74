// SPDX-License-Identifier: MIT
#include "book/search/parallelsearch.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "book/chapternames.h"
#include "book/paths.h"
#include "book/search/chapterscan.h"
#include "platform/dos/dos.h"
#include "platform/dos/process/workers.h"

namespace {

constexpr int ChapterCount = 1000;   // GLIMWORT.000 to GLIMWORT.999
constexpr int ReportEveryMs = 5;

// One chapter's part, on a cache line of its own: its worker alone writes
// it until Done; Found is read by the other workers and the reports.
struct alignas(64) TChapterPart {
    std::atomic<long> Found{0};
    std::atomic<bool> Done{false};
    TBookSearch Result;
};

class TParallelSearch {
public:
    explicit TParallelSearch(const TChapterMatcher& matcher) : Matcher(matcher) {}
    TBookSearch Run(const TSearchProgress& progress, int threads);

private:
    void Work();
    void SearchChapter(int chapter, dos::TFile& file, std::vector<char>& buffer);
    // How many hits chapter may keep: the list's room after the hits found
    // so far before it.
    std::size_t Room(int chapter) const;
    bool Going(int chapter) const {
        return !Stop.load(std::memory_order_relaxed) && chapter < End.load(std::memory_order_relaxed);
    }
    TBookSearch Gather();

    const TChapterMatcher& Matcher;
    std::unique_ptr<TChapterPart[]> Parts = std::make_unique<TChapterPart[]>(ChapterCount);
    std::atomic<int> Next{0};   // the next chapter to take
    std::atomic<int> End{ChapterCount};   // the first missing chapter found
    std::atomic<bool> Stop{false};
};

std::size_t TParallelSearch::Room(int chapter) const {
    long before = 0;
    for (int c = 0; c < chapter && before < MaxListedHits; ++c)
        before += Parts[c].Found.load(std::memory_order_relaxed);
    return before < MaxListedHits ? static_cast<std::size_t>(MaxListedHits - before) : 0;
}

void TParallelSearch::Work() {
    std::vector<char> buffer(ChapterBlockBytes);
    for (;;) {
        const int chapter = Next.fetch_add(1, std::memory_order_relaxed);
        if (chapter >= ChapterCount || !Going(chapter)) return;
        const std::string name = ChapterName(static_cast<int16_t>(chapter));
        // Opened first: whether it exists is asked only of one that cannot be opened.
        dos::TFile file;
        if (file.Open(name, dos::omRead, dos::fkRegularOnly) == 0) {
            SearchChapter(chapter, file, buffer);
            if (Parts[chapter].Result.Stopped) return;
        } else if (!FileExists(name)) {
            int end = End.load();
            while (chapter < end && !End.compare_exchange_weak(end, chapter)) {
            }
            return;
        }
        // An unreadable chapter is passed over, as a finished one.
        Parts[chapter].Done.store(true, std::memory_order_release);
    }
}

void TParallelSearch::SearchChapter(int chapter, dos::TFile& file, std::vector<char>& buffer) {
    TChapterPart& part = Parts[chapter];
    part.Result.Chapter = static_cast<int16_t>(chapter);
    std::size_t keep = Room(chapter);
    unsigned reports = 0;
    const TSearchProgress progress = [&](const TBookSearch& s) {
        part.Found.store(static_cast<long>(s.Hits.size()) + s.More, std::memory_order_relaxed);
        if (s.Hits.size() < keep && ++reports % 64 == 0) keep = std::min(keep, Room(chapter));
        return Going(chapter);
    };
    TChapterScan scan(part.Result, Matcher, progress, keep);
    ScanChapter(file, scan, buffer);
    part.Found.store(static_cast<long>(part.Result.Hits.size()) + part.Result.More, std::memory_order_relaxed);
}

TBookSearch TParallelSearch::Gather() {
    TBookSearch search;
    const int end = End.load();
    int chapter = 0;
    for (; chapter < end; ++chapter) {
        TChapterPart& part = Parts[chapter];
        for (TBookHit& hit : part.Result.Hits) {
            if (search.Hits.size() < static_cast<std::size_t>(MaxListedHits)) search.Hits.push_back(std::move(hit));
            else ++search.More;
        }
        search.More += part.Result.More;
        // Stopped: the hits up to where the first chapter not finished was.
        if (!part.Done.load(std::memory_order_acquire)) {
            search.Stopped = true;
            break;
        }
    }
    search.Chapter = static_cast<int16_t>(chapter);
    return search;
}

TBookSearch TParallelSearch::Run(const TSearchProgress& progress, int threads) {
    {
        dos::TWorkers workers(threads, [this](int) { Work(); });
        if (workers.Started() == 0) Work();   // no thread to be had: this one does it all
        // The report counts what a stop would keep: the hits of the chapters
        // done in a row from 0, and those found so far in the next.
        TBookSearch report;
        int under = 0;
        long before = 0;
        bool asked = false;
        do {
            if (asked) continue;
            for (; under < ChapterCount && Parts[under].Done.load(std::memory_order_acquire); ++under)
                before += Parts[under].Found.load(std::memory_order_relaxed);
            const int at = std::min(under, End.load());
            if (at >= ChapterCount || at == End.load()) continue;   // all done: the workers are ending
            report.Chapter = static_cast<int16_t>(at);
            report.More = before + Parts[at].Found.load(std::memory_order_relaxed);
            if (!progress(report)) {
                asked = true;
                Stop.store(true);
            }
        } while (!workers.WaitAll(ReportEveryMs));
    }
    return Gather();
}

}   // namespace

TBookSearch SearchInParallel(const TChapterMatcher& matcher, const TSearchProgress& progress, int threads) {
    return TParallelSearch(matcher).Run(progress, threads);
}

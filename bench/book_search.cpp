// SPDX-License-Identifier: MIT
// Find in the whole book: a book of 1,000 chapters of 100 KB each (100 MB),
// the lines of the sample book over and over, a word of its own in one line
// of 300 (rare), a word of the text (common) and a word in no line (absent).
//   (a) The search in one thread in-process, beside `grep -rFic` on the
//       same files in the same run. Goal: at most 1.5 times grep's time.
//   (b) The reader on an 80x25 pty, from the Enter that starts the search
//       to the list on screen with its first hit's row ("Chapter N, line
//       L:"; for the absent word, to the box that says so), beside
//       `rg -c -i -F` on the same files in the same run, the two taking
//       turns. Goal: at most 1.0 times rg's time, for each word.
//
//   bench_book_search [reader-path]
//
// Medians of several runs, the files in the page cache. Exit code 1 when a
// goal is missed, 2 when the measurement could not be made.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/childrun.h"
#include "book/search/booksearch.h"
#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChapters = 1000;
constexpr std::size_t kChapterBytes = 100 * 1000;
constexpr int kRuns = 11;
const char* const kWord = "glimmerwort";

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The sample book's lines of text (at least 20 characters).
std::vector<std::string> SampleLines() {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(SAMPLE_BOOK)) {
        std::ifstream in(entry.path(), std::ios::binary);
        for (std::string line; std::getline(in, line, '\n');) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() >= 20) lines.push_back(line);
        }
    }
    return lines;
}

bool WriteBook(const fs::path& dir) {
    const std::vector<std::string> text = SampleLines();
    if (text.empty()) return false;
    long lineNo = 0;
    for (int c = 0; c < kChapters; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "GLIMWORT.%03d", c);
        std::ofstream out(dir / name, std::ios::binary);
        for (std::size_t written = 0; written < kChapterBytes; ++lineNo) {
            const std::string line =
                lineNo % 300 == 2 ? std::string("where the ") + kWord + " grows" : text[lineNo % text.size()];
            out << line << "\r\n";
            written += line.size() + 2;
        }
    }
    return true;
}

// A peer's run to its end, its output read from a pipe as a user's
// pipeline takes it (GNU grep stops at the first match when its output is
// /dev/null); -1 when it failed. lines gets the sum of its counts ("FILE:N"
// lines), so it can be seen to have done the same work.
double PeerMs(const std::vector<std::string>& argv, long& lines) {
    const TChildRun run = RunChild(argv, "", "", 1);   // 1: nothing found
    if (!run.Ok) return -1;
    lines = 0;
    for (std::size_t at = 0; at < run.Output.size();) {
        const std::size_t end = std::min(run.Output.find('\n', at), run.Output.size());
        const std::size_t colon = run.Output.rfind(':', end);
        if (colon != std::string::npos && colon >= at) lines += std::atol(run.Output.c_str() + colon + 1);
        at = end + 1;
    }
    return run.Seconds * 1000.0;
}

double SearchMs(const char* word, int threads, TBookSearch& s) {
    const auto t0 = std::chrono::steady_clock::now();
    s = SearchBook(
        word, false, [](const TBookSearch&) { return true; }, threads);
    return Ms(std::chrono::steady_clock::now() - t0);
}

// One reader with the Find dialog set for word and the whole book; each
// Search times Enter to the screen that shows done.
class TReaderSearch {
public:
    TReaderSearch(const std::string& reader, const fs::path& dir, const std::string& word, std::string done)
        : Done(std::move(done)) {
        if (!T.Start(reader, {}, {}, dir.string()) || !T.WaitForText("CopyRight Notice", 10000)) return;
        T.SendKey(TKey::Enter);
        if (!T.WaitForScreen("GLIMWORT.000", 5000)) return;
        T.Send("/");
        if (!T.WaitForScreen("Text to find", 3000)) return;
        T.SendText(word);
        T.SendKey(TKey::Tab);
        T.SendKey(TKey::Down);
        T.Send(" ");   // Whole book
        Ready = T.WaitQuiet(50, 2000);
    }
    ~TReaderSearch() {
        T.Send(Key::Alt('x'));
        T.WaitExit(5000);
    }
    // -1 when the screen did not come.
    double Search() {
        if (!Ready) return -1;
        const auto t0 = std::chrono::steady_clock::now();
        T.SendKey(TKey::Enter);
        if (!T.WaitFor([&] { return T.ScreenContains(Done); }, 20000)) {
            std::fprintf(stderr, "no \"%s\" on screen:\n%s", Done.c_str(), T.ScreenText().c_str());
            return -1;
        }
        const double ms = Ms(std::chrono::steady_clock::now() - t0);
        // The list or the box closed, the dialog again, kept as it was.
        T.SendKey(TKey::Esc);
        if (!T.WaitFor([&] { return !T.ScreenContains(Done); }, 5000)) return -1;
        T.Send("/");
        Ready = T.WaitForScreen("Text to find", 3000) && T.WaitQuiet(50, 2000);
        return ms;
    }

private:
    TPtyProgram T{80, 25};
    std::string Done;
    bool Ready = false;
};

}   // namespace

int main(int argc, char** argv) {
    const std::string reader = argc > 1 ? argv[1] : READER_PATH;
    const fs::path dir = MakeScratchDir("bench-search-");
    if (dir.empty()) return 2;
    if (!WriteBook(dir)) return 2;
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    std::printf("%d chapters, %.0f MB, %d threads\n", kChapters, kChapters * kChapterBytes / 1e6, SearchThreads());

    bool met = true, measured = true;
    for (const char* word : {kWord, "keeper", "quillfeather"}) {
        TBookSearch s;
        SearchMs(word, 1, s);   // the files into the page cache
        const long hits = static_cast<long>(s.Hits.size()) + s.More;
        // The first hit's row, or the box of a word not found (its text wraps after "the").
        const std::string done = s.Hits.empty() ? std::string("was not found in the")
                                                : "Chapter " + std::to_string(s.Hits[0].Chapter) + ", line " +
                                                      std::to_string(s.Hits[0].Line + 1) + ":";
        std::vector<double> one, many, grep, rg, ours;
        long grepLines = 0, rgLines = 0;
        for (int i = 0; i < kRuns; ++i) {
            one.push_back(SearchMs(word, 1, s));
            grep.push_back(PeerMs({"grep", "-rFic", word, "."}, grepLines));
            many.push_back(SearchMs(word, SearchThreads(), s));
        }
        {
            TReaderSearch session(reader, dir, word, done);
            PeerMs({"rg", "-c", "-i", "-F", word}, rgLines);   // rg's own start into the page cache
            for (int i = 0; i < kRuns; ++i) {
                ours.push_back(session.Search());
                rg.push_back(PeerMs({"rg", "-c", "-i", "-F", word}, rgLines));
            }
        }
        for (const auto* v : {&grep, &rg, &ours})
            if (*std::min_element(v->begin(), v->end()) < 0) measured = false;
        if (grepLines != hits || rgLines != hits) {
            std::fprintf(stderr, "bench_book_search: \"%s\": %ld hits, but grep counted %ld lines and rg %ld\n", word,
                         hits, grepLines, rgLines);
            measured = false;
        }
        if (!measured) {
            std::fprintf(stderr, "bench_book_search: a run of \"%s\" could not be measured\n", word);
            break;
        }
        const double inTurn = Median(one) / Median(grep), onScreen = Median(ours) / Median(rg);
        std::printf(
            "\"%s\", %ld hits (grep counted %ld lines, rg %ld):\n"
            "  in-process, one thread %.1f ms, %d threads %.1f ms; grep -rFic to a pipe %.1f ms; "
            "one thread's ratio %.2f (goal <= 1.5)\n"
            "  Enter to \"%s\" on screen %.1f ms; rg -c -i -F to a pipe %.1f ms; ratio %.2f (goal <= 1.0)\n",
            word, hits, grepLines, rgLines, Median(one), SearchThreads(), Median(many), Median(grep), inTurn,
            done.c_str(), Median(ours), Median(rg), onScreen);
        met = met && inTurn <= 1.5 && onScreen <= 1.0;
    }
    fs::current_path(old);
    fs::remove_all(dir);
    if (!measured) return 2;
    return met ? 0 : 1;
}

// SPDX-License-Identifier: MIT
// Find in the whole book of UTF-8 chapters, in-process with the reader's
// threads, beside the same on code page 437 chapters and beside `rg -c -i
// -F` (its output read from a pipe) in the same run, the runs taking
// turns. Three books of 300 chapters of 100 KB each: a Latin text (words
// with accents) in code page 437 and the same text in UTF-8, and a Russian
// text in UTF-8 of the same size; the word looked for stands in one line
// of 50, among words that share its first letters. Goals: the Latin word in the UTF-8 book
// at most 1.3 times its time in the code page 437 book; the Russian word in
// the Russian book at most 1.3 times the Latin word in the UTF-8 book; each
// UTF-8 search ahead of rg on the same files.
//
//   bench_utf8_search
//
// Medians of 11 runs. Exit code 1 when a goal is missed, 2 when the
// measurement could not be made.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/childrun.h"
#include "book/search/booksearch.h"
#include "platform/text/cp437.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChapters = 300;
constexpr std::size_t kChapterBytes = 100 * 1000;
constexpr int kRuns = 11;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Lines of pseudo-random words (the same for every book) to kChapterBytes
// a chapter, the word looked for in every 50th line in either case; in
// code page 437 when cp437, else UTF-8 after the mark.
bool WriteBook(const fs::path& dir, const std::vector<std::string>& words, const std::string (&word)[2], bool cp437) {
    fs::create_directories(dir);
    unsigned seed = 7;
    long lines = 0;
    for (int c = 0; c < kChapters; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "GLIMWORT.%03d", c);
        std::ofstream out(dir / name, std::ios::binary);
        std::string chapter;
        while (chapter.size() < kChapterBytes) {
            std::string line;
            for (int w = 0; w < 11; ++w) {
                seed = seed * 1103515245u + 12345u;
                line += words[(seed >> 10) % words.size()] + (w < 10 ? " " : "");
            }
            if (++lines % 50 == 0) line += " " + word[lines / 50 % 2];
            chapter += line + "\r\n";
        }
        if (cp437) {
            std::string bytes;
            for (std::size_t at = 0; at < chapter.size();) {
                const unsigned char b = static_cast<unsigned char>(chapter[at]);
                const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
                char32_t u = n == 1 ? b : n == 2 ? b & 0x1F : b & 0x0F;
                for (std::size_t k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(chapter[at + k]) & 0x3F);
                const int glyph = u < 0x80 ? static_cast<int>(u) : UnicodeToCp437(u);
                if (glyph < 0) return false;
                bytes += static_cast<char>(glyph);
                at += n;
            }
            chapter = bytes;
        }
        out << (cp437 ? "" : "\xEF\xBB\xBF") << chapter;
        if (!out) return false;
    }
    return true;
}

struct TFigures {
    fs::path Dir;
    std::string Word;
    std::vector<double> Ours, Rg;
    long Hits = 0, RgLines = 0;
};

// One search of the word in its book and one rg run, times kept past the
// first (which puts the files in the page cache); false when rg failed.
bool RunOnce(TFigures& f, bool keep) {
    const fs::path old = fs::current_path();
    fs::current_path(f.Dir);
    const auto t0 = std::chrono::steady_clock::now();
    const TBookSearch s = SearchBook(
        f.Word, false, [](const TBookSearch&) { return true; }, SearchThreads());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    f.Hits = static_cast<long>(s.Hits.size()) + s.More;
    const TChildRun run = RunChild({"rg", "-c", "-i", "-F", f.Word}, "", "", 1);
    fs::current_path(old);
    if (!run.Ok) return false;
    f.RgLines = 0;
    for (std::size_t at = 0; at < run.Output.size();) {
        const std::size_t end = std::min(run.Output.find('\n', at), run.Output.size());
        const std::size_t colon = run.Output.rfind(':', end);
        if (colon != std::string::npos && colon >= at) f.RgLines += std::atol(run.Output.c_str() + colon + 1);
        at = end + 1;
    }
    if (keep) {
        f.Ours.push_back(ms);
        f.Rg.push_back(run.Seconds * 1000.0);
    }
    return true;
}

}   // namespace

int main() {
    const fs::path dir = MakeScratchDir("bench-utf8-search-");
    if (dir.empty()) return 2;
    const std::vector<std::string> latin = {"the",  "keeper", "walked", "quay", "lantern", "café", "naïve",  "tide",
                                            "rope", "salt",   "and",    "of",   "a",       "ship", "came",   "in",
                                            "at",   "dawn",   "gull",   "net",  "élan",    "harp", "garçon", "Harbin"};
    const std::vector<std::string> russian = {
        "и",   "в",  "не", "он",  "на", "я", "что", "тот",  "быть",  "с",    "а",     "весь",    "это", "как",
        "она", "по", "но", "они", "к",  "у", "ты",  "слон", "Слава", "дело", "время", "человек", "год", "рука"};
    const std::string harbour[2] = {"harbour", "Harbour"}, slovo[2] = {"слово", "Слово"};
    if (!WriteBook(dir / "cp437", latin, harbour, true) || !WriteBook(dir / "latin", latin, harbour, false) ||
        !WriteBook(dir / "russian", russian, slovo, false))
        return 2;
    std::printf("%d chapters of %zu KB a book, %d threads\n", kChapters, kChapterBytes / 1000, SearchThreads());
    TFigures cp{dir / "cp437", "harbour"}, lat{dir / "latin", "harbour"}, rus{dir / "russian", "слово"};
    bool measured = true;
    for (int i = 0; i <= kRuns && measured; ++i)   // the books in turn, each run
        for (TFigures* f : {&cp, &lat, &rus}) measured = measured && RunOnce(*f, i > 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!measured || lat.Hits != lat.RgLines || rus.Hits != rus.RgLines || cp.Hits != lat.Hits) {
        std::fprintf(stderr, "bench_utf8_search: could not measure, or the counts differ (%ld %ld %ld; rg %ld %ld)\n",
                     cp.Hits, lat.Hits, rus.Hits, lat.RgLines, rus.RgLines);
        return 2;
    }
    const double cpMs = Median(cp.Ours), latMs = Median(lat.Ours), rusMs = Median(rus.Ours);
    const double latRg = Median(lat.Rg), rusRg = Median(rus.Rg);
    const double latinRatio = latMs / cpMs, russianRatio = rusMs / latMs;
    std::printf(
        "\"harbour\", %ld hits: code page 437 book %.1f ms; UTF-8 book %.1f ms (%.2fx, goal <= 1.3); "
        "rg -c -i -F %.1f ms\n",
        lat.Hits, cpMs, latMs, latinRatio, latRg);
    std::printf(
        "\"слово\", %ld hits: Russian UTF-8 book %.1f ms (%.2fx the Latin word, goal <= 1.3); rg -c -i -F %.1f ms\n",
        rus.Hits, rusMs, russianRatio, rusRg);
    const bool met = latinRatio <= 1.3 && russianRatio <= 1.3 && latMs < latRg && rusMs < rusRg;
    std::printf("%s\n", met ? "all goals met" : "a goal MISSED");
    return met ? 0 : 1;
}

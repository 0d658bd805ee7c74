// SPDX-License-Identifier: MIT
// `reader FILE` on a novel-sized EPUB (30 chapters, about 500 KB of text)
// made by pandoc from Markdown at the start, in an 80x25 pty, each run with
// a cache of its own:
//   (a) the first start, which makes the book: from the start until the
//       first page of chapter 0 stands on screen (the notice closed as soon
//       as it shows), beside `pandoc -t plain` on the same file in the same
//       run. Goal: at most pandoc's time plus the title wait (the
//       title picture and the notice, measured on the second start).
//   (b) the second start, which finds the book made: from the start until
//       the title picture is drawn. Goal: at most 0.1 s.
//
//   bench_reader_file [reader-path]
//
// Every run's figures, then the medians, which are judged. Exit code 1 when
// a goal is missed, 2 when a measurement could not be made.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/childrun.h"
#include "bench/longchapter.h"
#include "bench/novel.h"
#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 3;
using Clock = std::chrono::steady_clock;

// Runs args with its output thrown away; the time it took in ms, or -1.
double TimeProgram(const std::vector<std::string>& args) {
    const TChildRun run = RunChild(args);
    return run.Ok ? run.Seconds * 1000 : -1;
}

struct TStart {
    double TitleMs = -1, PageMs = -1;   // from the start to the title picture, to chapter 0's first page
};

// One start of the reader on the EPUB: until its title picture is drawn,
// then through the notice to chapter 0's first page.
bool TimeStart(const std::string& reader, const fs::path& epub, const fs::path& cache, TStart& start) {
    TPtyProgram p(80, 25);
    const auto t0 = Clock::now();
    const std::vector<std::string> env = {"XDG_CACHE_HOME=" + cache.string(),
                                          "XDG_STATE_HOME=" + (cache / "state").string()};
    if (!p.Start(reader, {epub.string()}, env)) return false;
    if (!p.WaitFor(
            [&] {
                return p.ScreenText().find_first_not_of(" \n") != std::string::npos &&
                       !p.ScreenContains("reader: making");
            },
            120000))
        return false;
    start.TitleMs = Ms(Clock::now() - t0);
    if (!p.WaitForText("CopyRight Notice", 15000)) return false;
    p.SendKey(TKey::Enter);
    if (!p.WaitFor(
            [&] {
                return p.Row(1).find("GLIMWORT.000") != std::string::npos && p.ScreenContains("The Heron Keeper") &&
                       !p.ScreenContains("CopyRight Notice");
            },
            15000))
        return false;
    start.PageMs = Ms(Clock::now() - t0);
    p.Send(Key::Alt('x'));
    return p.WaitExit(5000).Ok();
}

}   // namespace

int main(int argc, char** argv) {
    const std::string reader = argc > 1 ? argv[1] : READER_PATH;
    const fs::path dir = MakeScratchDir("reader-file-bench-");
    if (dir.empty()) return 2;
    const fs::path md = dir / "heron-keeper.md", epub = dir / "heron-keeper.epub";
    WriteNovel(md);
    if (TimeProgram({"pandoc", "-o", epub.string(), md.string()}) < 0) {
        std::fprintf(stderr, "pandoc could not make the EPUB\n");
        fs::remove_all(dir);
        return 2;
    }
    std::printf("EPUB: %ju bytes of Markdown, %ju bytes of EPUB\n", static_cast<uintmax_t>(fs::file_size(md)),
                static_cast<uintmax_t>(fs::file_size(epub)));

    std::vector<double> pandoc, first, wait, title;
    for (int run = 0; run < Runs; ++run) {
        const fs::path cache = dir / ("cache" + std::to_string(run));
        const double peer = TimeProgram({"pandoc", "-t", "plain", epub.string()});
        TStart made, found;
        if (peer < 0 || !TimeStart(reader, epub, cache, made) || !TimeStart(reader, epub, cache, found)) {
            std::fprintf(stderr, "run %d could not be measured (%s)\n", run + 1, reader.c_str());
            fs::remove_all(dir);
            return 2;
        }
        pandoc.push_back(peer);
        first.push_back(made.PageMs);
        wait.push_back(found.PageMs - found.TitleMs);
        title.push_back(found.TitleMs);
        std::printf(
            "run %d: pandoc -t plain %.0f ms; first start to the first page %.0f ms (title drawn at %.0f ms); "
            "second start: title drawn at %.1f ms, first page at %.0f ms (title wait %.0f ms)\n",
            run + 1, peer, made.PageMs, made.TitleMs, found.TitleMs, found.PageMs, wait.back());
    }
    fs::remove_all(dir);

    const double p = Median(pandoc), f = Median(first), w = Median(wait), t = Median(title);
    const bool firstMet = f <= p + w, secondMet = t <= 100;
    std::printf(
        "(a) first page %.0f ms; goal <= pandoc %.0f ms + title wait %.0f ms = %.0f ms: %s "
        "(making: %.0f ms, %.2f x pandoc)\n",
        f, p, w, p + w, firstMet ? "met" : "MISSED", f - w, (f - w) / p);
    std::printf("(b) second start to the title: %.1f ms; goal <= 100 ms: %s\n", t, secondMet ? "met" : "MISSED");
    return firstMet && secondMet ? 0 : 1;
}

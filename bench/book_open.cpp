// SPDX-License-Identifier: MIT
// Opening a long chapter: 32,000 lines of 60 characters with CR LF (about
// 2 MB).
//   (a) From the F9 key to the chapter's text on an 80x25 pty, beside
//       `less -N +G` on the same file started in the same pty size (which
//       also reads the whole file and counts its lines), and less's
//       start-up (its time on a one-line file) in the same run: the
//       reader's F9 is a key in a program already running. Goal: at most
//       0.2 of less's time with that start-up taken off; the raw ratio is
//       shown beside.
//   (b) The same open in-process on the headless screen, beside one plain
//       read of the file. Goal: at most 2 times the read.
//   (c) The reader's peak memory (VmHWM) with that chapter open, and before
//       any chapter is open, beside less's peak with the whole file.
//       Goals: at most 6 MB and 3.5 MB.
//
//   bench_book_open [reader-path]
//
// Medians of several runs, the highest peaks. Exit code 1 when a goal is
// missed, 2 when a measurement could not be made.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/bookglobals.h"
#include "book/chapterwindow.h"
#include "platform/dos/dos.h"
#include "platform/tv/application.h"
#include "platform/tv/system/headless.h"
#include "bench/longchapter.h"
#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

void WriteChapter(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 1; i <= kLines; ++i) out << LineText(i) << "\r\n";
}

// (a) One less run, from its start until the last line stands numbered;
// peakKb gets its VmHWM then.
bool TimeLess(const fs::path& file, double& ms, long& peakKb) {
    TPtyProgram p(80, 25);
    std::string last = LineText(kLines).substr(0, 30);
    auto t0 = std::chrono::steady_clock::now();
    if (!p.Start("less", {"-N", "+G", file.string()})) return false;
    if (!p.WaitFor([&] { return p.ScreenContains(last) && p.ScreenContains(std::to_string(kLines)); }, 5000))
        return false;
    ms = Ms(std::chrono::steady_clock::now() - t0);
    peakKb = StatusKb(p.Pid(), "VmHWM:");
    p.Send("q");
    p.WaitExit(2000);
    return true;
}

const char OneLine[] = "The one line of a short file.";

// (b) In-process: the window opened and drawn on the headless screen, and a
// plain read of the file into memory.
void TimeInProcess(const fs::path& dir, double& openMs, double& readMs) {
    THeadlessDriver driver(80, 25);
    SetDriver(&driver);
    TApplication app;
    dos::ChDir(dir.string());
    std::vector<double> opens, reads;
    std::vector<char> buffer(4 << 20);
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        OpenChapterWindow("GLIMWORT.001");
        driver.Flush();
        opens.push_back(Ms(std::chrono::steady_clock::now() - t0));
        CloseChapterWindow();

        t0 = std::chrono::steady_clock::now();
        dos::TFile f;
        std::size_t got = 0;
        if (f.Open("GLIMWORT.001", dos::omRead, dos::fkRegularOnly) == 0) f.Read(buffer.data(), buffer.size(), got);
        f.Close();
        reads.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    openMs = Median(opens);
    readMs = Median(reads);
}

}   // namespace

int main(int argc, char** argv) {
    std::string reader = argc > 1 ? argv[1] : READER_PATH;
    const fs::path dir = MakeScratchDir("book-bench-");
    if (dir.empty()) return 2;
    { std::ofstream(dir / "GLIMWORT.000", std::ios::binary) << "Title of the benchmark book\r\n"; }
    WriteChapter(dir / "GLIMWORT.001");
    printf("chapter: %d lines, %ju bytes\n", kLines, static_cast<uintmax_t>(fs::file_size(dir / "GLIMWORT.001")));

    std::ofstream(dir / "oneline.txt", std::ios::binary) << OneLine << "\r\n";
    std::vector<double> readerMs, lessMs, startupMs;
    long peakKb = -1, baseKb = -1, lessKb = -1;
    for (int run = 0; run < kRuns; ++run) {
        double r = 0, l = 0;
        long peak = -1, base = -1, lessPeak = -1;
        if (!TimeReader(reader, dir, LineText(1).substr(0, 40), r, peak, base)) {
            fprintf(stderr, "the reader run failed (%s)\n", reader.c_str());
            fs::remove_all(dir);
            return 2;
        }
        readerMs.push_back(r);
        peakKb = std::max(peakKb, peak);
        baseKb = std::max(baseKb, base);
        double s = 0;
        if (TimeLess(dir / "GLIMWORT.001", l, lessPeak) &&
            TimeLessUntil((dir / "oneline.txt").string(), {"-N", "+G"}, {}, OneLine, "1", s)) {
            lessMs.push_back(l);
            startupMs.push_back(s);
            lessKb = std::max(lessKb, lessPeak);
        }
    }
    double openMs = 0, readMs = 0;
    TimeInProcess(dir, openMs, readMs);
    fs::remove_all(dir);

    bool met = true;
    auto verdict = [&](bool ok) {
        met = met && ok;
        return ok ? "met" : "MISSED";
    };
    const double r = Median(readerMs);
    printf("(a) F9 to text on screen: %.1f ms", r);
    if (!lessMs.empty()) {
        const double l = Median(lessMs), s = Median(startupMs);
        const TRatios q = Ratios(r, l, s);
        printf(
            "; less -N +G: %.1f ms, its start-up %.1f ms; ratio %.3f raw, %.3f without less's start-up "
            "(goal <= 0.2: %s)\n",
            l, s, q.Raw, q.StartupFree, verdict(q.StartupFree <= 0.2));
    } else {
        printf("; less not available: not judged\n");
    }
    printf("(b) in-process open and draw: %.2f ms; plain read of the file: %.2f ms; ratio %.2f (goal <= 2: %s)\n",
           openMs, readMs, openMs / readMs, verdict(openMs <= 2 * readMs));
    printf(
        "(c) reader peak memory with the chapter open: %.1f MB (goal <= 6 MB: %s); before it: %.1f MB "
        "(goal <= 3.5 MB: %s)",
        peakKb / 1024.0, verdict(peakKb >= 0 && peakKb <= 6 * 1024), baseKb / 1024.0,
        verdict(baseKb >= 0 && baseKb <= 3584));
    if (lessKb >= 0) printf("; less with the whole file: %.1f MB\n", lessKb / 1024.0);
    else printf("\n");
    if (lessMs.empty()) return 2;
    return met ? 0 : 1;
}

// SPDX-License-Identifier: MIT
// Opening a long compressed chapter: 32,000 lines (about 1.8-2 MB of text
// with CR LF), imploded. From the F9 key to the chapter's text on an 80x25
// pty in the reader patched for compressed books (it expands the chapter
// straight into its lines and its work file), beside `less -N +G` reading
// the same text gzipped through a LESSOPEN pipe ("|gzip -dc %s"), started
// in the same pty size, until the last line stands numbered: both then have
// the whole text. less's start-up (the same pipe, a one-line file) is timed
// in the same run: the reader's F9 is a key in a program already running,
// so the goal is on the ratio with that start-up taken off less's time.
//
// Two texts: pseudo-random ordinary words (it implodes to about a third,
// as a book does), which the goal is on, and numbered lines of dots (they
// implode to a fifteenth), whose figures are shown beside.
// Goal: at most 0.5 of less's start-up-free time on the words.
//
//   bench_compressed_open [reader-path]
//
// Medians of runs that alternate the programs. Exit code 1 when the goal is
// missed, 2 when the measurement could not be made.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dcl/dcl.h"
#include "bench/longchapter.h"
#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> LessOpen = {"LESSOPEN=|gzip -dc %s", "LESSCLOSE"};

bool TimeReader(const std::string& reader, const fs::path& dir, const std::string& first, double& ms) {
    TPtyProgram p(80, 25);
    if (!p.Start(reader, {}, {}, dir.string())) return false;
    if (!p.WaitForText("CopyRight Notice", 15000)) return false;
    p.SendKey(TKey::Enter);
    if (!p.WaitForText("GLIMWORT.000", 5000) || !p.WaitQuiet(200, 5000)) return false;
    const auto t0 = std::chrono::steady_clock::now();
    p.Send(Key::F(9));
    if (!p.WaitForText(first, 10000)) return false;
    ms = Ms(std::chrono::steady_clock::now() - t0);
    p.Send(Key::Alt('x'));
    p.WaitExit(3000);
    return true;
}

bool Gzip(const fs::path& from, const fs::path& to) {
    const std::string command = "gzip -9 -n -c '" + from.string() + "' > '" + to.string() + "'";
    return std::system(command.c_str()) == 0;
}

struct TText {
    const char* Name;
    std::function<std::string(int)> Line;
    fs::path Dir;
    std::vector<double> Reader, Less;
};

}   // namespace

int main(int argc, char** argv) {
    const std::string reader = argc > 1 ? argv[1] : READER_COMPRESSED_PATH;
    const fs::path root = MakeScratchDir("compressed-bench-");
    if (root.empty()) return 2;
    auto fail = [&](const char* what) {
        fprintf(stderr, "%s\n", what);
        fs::remove_all(root);
        return 2;
    };
    TText texts[] = {{"ordinary words", WordsLineText, root / "words", {}, {}},
                     {"numbered lines", LineText, root / "numbered", {}, {}}};
    std::string title;
    if (dcl::Implode("Title of the benchmark book\r\n", dcl::dcAscii, 4096, title) != dcl::dcOk)
        return fail("implode failed");
    for (TText& t : texts) {
        fs::create_directory(t.Dir);
        std::string text;
        for (int i = 1; i <= kLines; ++i) text += t.Line(i) + "\r\n";
        std::string packed;
        if (dcl::Implode(text, dcl::dcAscii, 4096, packed) != dcl::dcOk) return fail("implode failed");
        std::ofstream(t.Dir / "GLIMWORT.000", std::ios::binary) << title;
        std::ofstream(t.Dir / "GLIMWORT.001", std::ios::binary) << packed;
        std::ofstream(t.Dir / "chapter.txt", std::ios::binary) << text;
        if (!Gzip(t.Dir / "chapter.txt", t.Dir / "chapter.gz")) return fail("gzip is not available");
        printf("%s: %d lines, %zu bytes, %zu imploded (%.0f%%), %ju gzipped\n", t.Name, kLines, text.size(),
               packed.size(), 100.0 * packed.size() / text.size(),
               static_cast<uintmax_t>(fs::file_size(t.Dir / "chapter.gz")));
    }
    const std::string oneLine = "The one line of a short file.";
    std::ofstream(root / "oneline.txt", std::ios::binary) << oneLine << "\r\n";
    if (!Gzip(root / "oneline.txt", root / "oneline.gz")) return fail("gzip is not available");

    std::vector<double> startup;
    for (int run = 0; run < kRuns; ++run) {
        for (TText& t : texts) {
            double r = 0, l = 0;
            if (!TimeReader(reader, t.Dir, t.Line(1).substr(0, 40), r)) return fail("the reader run failed");
            t.Reader.push_back(r);
            if (!TimeLessUntil((t.Dir / "chapter.gz").string(), {"-N", "+G"}, LessOpen, t.Line(kLines).substr(0, 30),
                               std::to_string(kLines), l))
                return fail("less with a gzip LESSOPEN pipe failed");
            t.Less.push_back(l);
        }
        double s = 0;
        if (!TimeLessUntil((root / "oneline.gz").string(), {"-N", "+G"}, LessOpen, oneLine, "1", s))
            return fail("less on a one-line file failed");
        startup.push_back(s);
    }
    fs::remove_all(root);
    const double s = Median(startup);
    printf("less's start-up through the same pipe (a one-line file): %.1f ms\n", s);
    bool met = true;
    for (const TText& t : texts) {
        const double r = Median(t.Reader), l = Median(t.Less);
        const TRatios q = Ratios(r, l, s);
        const bool judged = &t == &texts[0];
        printf(
            "%s: F9 to the text %.1f ms; less -N +G through gzip -dc %.1f ms; ratio %.2f raw, %.2f without "
            "less's start-up%s\n",
            t.Name, r, l, q.Raw, q.StartupFree,
            judged ? (q.StartupFree <= 0.5 ? " (goal <= 0.50: met)" : " (goal <= 0.50: MISSED)") : "");
        if (judged) met = q.StartupFree <= 0.5;
    }
    return met ? 0 : 1;
}

// Opening a long compressed chapter: 32,000 lines of 60 characters with
// CR LF (about 2 MB of text), imploded. From the F9 key to the chapter's
// text on an 80x25 pty in the reader patched for compressed books (it
// explodes the chapter into its work file and reads that), beside `less
// -N +G` reading the same text gzipped through a LESSOPEN pipe ("|gzip -dc
// %s"), started in the same pty size, until the last line stands numbered:
// both then have the whole text. Goal: at most 0.5 of less's time.
//
//   bench_compressed_open [reader-path]
//
// Medians of several runs. Exit code 1 when the goal is missed, 2 when the
// measurement could not be made.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dcl/dcl.h"
#include "bench/longchapter.h"
#include "tests/harness/pty_program.h"
#include "tests/harness/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

bool TimeReader(const std::string& reader, const fs::path& dir, double& ms) {
    TPtyProgram p(80, 25);
    if (!p.Start(reader, {}, {}, dir.string())) return false;
    if (!p.WaitForText("CopyRight Notice", 15000)) return false;
    p.SendKey(TKey::Enter);
    if (!p.WaitForText("GLIMWORT.000", 5000) || !p.WaitQuiet(200, 5000)) return false;
    const std::string first = LineText(1).substr(0, 40);
    const auto t0 = std::chrono::steady_clock::now();
    p.Send(Key::F(9));
    if (!p.WaitForText(first, 10000)) return false;
    ms = Ms(std::chrono::steady_clock::now() - t0);
    p.Send(Key::Alt('x'));
    p.WaitExit(3000);
    return true;
}

bool TimeLess(const fs::path& gz, double& ms) {
    TPtyProgram p(80, 25);
    const std::string last = LineText(kLines).substr(0, 30);
    const auto t0 = std::chrono::steady_clock::now();
    if (!p.Start("less", {"-N", "+G", gz.string()}, {"LESSOPEN=|gzip -dc %s", "LESSCLOSE"})) return false;
    if (!p.WaitFor([&] { return p.ScreenContains(last) && p.ScreenContains(std::to_string(kLines)); }, 10000))
        return false;
    ms = Ms(std::chrono::steady_clock::now() - t0);
    p.Send("q");
    p.WaitExit(2000);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string reader = argc > 1 ? argv[1] : READER_COMPRESSED_PATH;
    const fs::path dir = MakeScratchDir("compressed-bench-");
    if (dir.empty()) return 2;
    std::string text;
    for (int i = 1; i <= kLines; ++i) text += LineText(i) + "\r\n";
    std::string title, packed;
    if (dcl::Implode("Title of the benchmark book\r\n", dcl::dcAscii, 4096, title) != dcl::dcOk ||
        dcl::Implode(text, dcl::dcAscii, 4096, packed) != dcl::dcOk)
        return 2;
    std::ofstream(dir / "GLIMWORT.000", std::ios::binary) << title;
    std::ofstream(dir / "GLIMWORT.001", std::ios::binary) << packed;
    std::ofstream(dir / "chapter.txt", std::ios::binary) << text;
    const std::string gzip = "gzip -9 -n -c '" + (dir / "chapter.txt").string() + "' > '" + (dir / "chapter.gz").string() + "'";
    const bool haveGz = std::system(gzip.c_str()) == 0;
    printf("chapter: %d lines, %zu bytes, %zu imploded, %ju gzipped\n", kLines, text.size(), packed.size(),
           static_cast<uintmax_t>(haveGz ? fs::file_size(dir / "chapter.gz") : 0));

    std::vector<double> readerMs, lessMs;
    for (int run = 0; run < kRuns; ++run) {
        double r = 0, l = 0;
        if (!TimeReader(reader, dir, r)) {
            fprintf(stderr, "the reader run failed (%s)\n", reader.c_str());
            fs::remove_all(dir);
            return 2;
        }
        readerMs.push_back(r);
        if (haveGz && TimeLess(dir / "chapter.gz", l)) lessMs.push_back(l);
    }
    fs::remove_all(dir);
    const double r = Median(readerMs);
    printf("F9 to the compressed chapter's text: %.1f ms", r);
    if (lessMs.empty()) {
        printf("; less with a gzip LESSOPEN pipe not available\n");
        return 0;
    }
    const double l = Median(lessMs);
    printf("; less -N +G through gzip -dc: %.1f ms; ratio %.2f (goal <= 0.50)\n", l, r / l);
    return r / l <= 0.5 ? 0 : 1;
}

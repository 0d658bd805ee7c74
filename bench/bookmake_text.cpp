// SPDX-License-Identifier: MIT
// bookmake on a plain text of 500 MB (UTF-8, paragraphs of one line each,
// so every line is wrapped), beside `iconv -f utf-8 -t cp437//TRANSLIT |
// fold -s -w 78` on the same text in the same run, three runs each.
// Goals: bookmake's peak resident size at most 64 MB (it reads and writes
// in blocks), its time at most 2 times the pipeline's.
//
//   bench_bookmake_text [bookmake [megabytes]]
//
// Exit code 1 when a goal is missed, 2 when the measurement could not be made.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "bench/bookmakebench.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const std::string bookmake = argc > 1 ? argv[1] : BOOKMAKE_PATH;
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 500;
    const fs::path dir = MakeScratchDir("bookmake-bench-");
    if (dir.empty()) return 2;
    {
        std::ofstream out(dir / "text.txt", std::ios::binary);
        WriteParagraphs(out, megabytes << 20, [](std::size_t, std::size_t) { return std::string(); });
        if (!out) return 2;
    }
    const std::string text = (dir / "text.txt").string();
    const std::string pipeline = "iconv -f utf-8 -t cp437//TRANSLIT < '" + text + "' | fold -s -w 78";
    std::printf("text: %ju bytes\n", static_cast<uintmax_t>(fs::file_size(text)));
    std::vector<double> ours, theirs, peaks;
    for (int run = 1; run <= 3; ++run) {
        std::error_code ec;
        fs::remove_all(dir / "book", ec);
        const TChildRun peer = RunChild({"sh", "-c", pipeline}, (dir / "folded.txt").string());
        const TChildRun made = RunChild({bookmake, "--lines", "32767", "-o", (dir / "book").string(), text});
        if (!peer.Ok || !made.Ok) {
            std::fprintf(stderr, "bench_bookmake_text: a run failed\n");
            fs::remove_all(dir, ec);
            return 2;
        }
        std::printf("run %d: bookmake %.2f s, %.1f MB peak; iconv | fold %.2f s (%.2fx)\n", run, made.Seconds,
                    made.PeakMb, peer.Seconds, made.Seconds / peer.Seconds);
        ours.push_back(made.Seconds);
        theirs.push_back(peer.Seconds);
        peaks.push_back(made.PeakMb);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    const double ratio = ours[1] / theirs[1], peak = *std::max_element(peaks.begin(), peaks.end());
    std::printf(
        "median: bookmake %.2f s, iconv | fold %.2f s: %.2fx (goal at most 2x); peak %.1f MB (goal at most 64 MB)\n",
        ours[1], theirs[1], ratio, peak);
    return ratio <= 2.0 && peak <= 64.0 ? 0 : 1;
}

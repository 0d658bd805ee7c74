// SPDX-License-Identifier: MIT
// bookmake on EPUBs beside `pandoc -t plain` on the same files in the same
// run: one made by pandoc from 10 MB of text in chapters of about 100 KB,
// and a novel-sized one of about 500 KB, three alternating runs each. Goals:
// bookmake's time at most 1.0 times pandoc's alone, and its peak resident
// size (the larger of its own and its pandoc's) at most 0.7 times pandoc's
// alone.
//
//   bench_bookmake_document [bookmake]
//
// Exit code 1 when a goal is missed, 2 when the measurement could not be made.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "bench/bookmakebench.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// A Markdown text of the given size with a title block and a chapter
// heading every 100 KB, made into an EPUB by pandoc.
bool MakeEpub(const fs::path& dir, const std::string& name, std::size_t bytes) {
    const fs::path md = dir / (name + ".md");
    {
        std::ofstream out(md, std::ios::binary);
        out << "---\ntitle: The Long Quay\nauthor: Zo\u00EB Marsh\ndate: 2026-12-21\n---\n\n";
        std::size_t chapter = 0;
        WriteParagraphs(out, bytes, [&](std::size_t, std::size_t written) {
            if (written < chapter * 100000) return std::string();
            return "# Chapter " + std::to_string(++chapter) + "\n\n";
        });
        if (!out) return false;
    }
    return RunChild({"pandoc", "-s", md.string(), "-o", (dir / (name + ".epub")).string()}).Ok;
}

}   // namespace

int main(int argc, char** argv) {
    const std::string bookmake = argc > 1 ? argv[1] : BOOKMAKE_PATH;
    const fs::path dir = MakeScratchDir("bookmake-doc-bench-");
    if (dir.empty()) return 2;
    bool met = true;
    std::error_code ec;
    for (const auto& [name, bytes] : {std::pair<std::string, std::size_t>{"novel", 500000}, {"large", 10u << 20}}) {
        if (!MakeEpub(dir, name, bytes)) {
            std::fprintf(stderr, "bench_bookmake_document: pandoc could not make %s.epub\n", name.c_str());
            fs::remove_all(dir, ec);
            return 2;
        }
        const std::string epub = (dir / (name + ".epub")).string();
        std::printf("%s.epub: %ju bytes, from %zu bytes of text\n", name.c_str(),
                    static_cast<uintmax_t>(fs::file_size(epub)), bytes);
        std::vector<double> ours, theirs, ourPeaks, theirPeaks;
        for (int run = 1; run <= 3; ++run) {
            fs::remove_all(dir / "book", ec);
            const TChildRun peer = RunChild({"pandoc", "-f", "epub", "-t", "plain", epub});
            const TChildRun made = RunChild({bookmake, "-o", (dir / "book").string(), epub});
            if (!peer.Ok || !made.Ok) {
                std::fprintf(stderr, "bench_bookmake_document: a run failed\n");
                fs::remove_all(dir, ec);
                return 2;
            }
            std::printf("  run %d: bookmake %.2f s, %.0f MB peak; pandoc -t plain %.2f s, %.0f MB peak\n", run,
                        made.Seconds, made.PeakMb, peer.Seconds, peer.PeakMb);
            ours.push_back(made.Seconds);
            theirs.push_back(peer.Seconds);
            ourPeaks.push_back(made.PeakMb);
            theirPeaks.push_back(peer.PeakMb);
        }
        for (auto* v : {&ours, &theirs, &ourPeaks, &theirPeaks}) std::sort(v->begin(), v->end());
        const double time = ours[1] / theirs[1], peak = ourPeaks[1] / theirPeaks[1];
        std::printf("  median: time %.2fx pandoc's (goal at most 1.0x), peak %.2fx pandoc's (goal at most 0.7x)\n",
                    time, peak);
        met = met && time <= 1.0 && peak <= 0.7;
    }
    fs::remove_all(dir, ec);
    return met ? 0 : 1;
}

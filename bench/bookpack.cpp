// SPDX-License-Identifier: MIT
// bookpack on a 500 MB text beside `gzip -6` on the same file, in the same
// run: wall time and peak memory (the child's maximum resident size). Each
// program reads the text and writes its compressed form to a file.
// Goals: bookpack's peak at most 64 MB, whatever the size of the text, and
// its time at most 2 times gzip's.
//
//   bench_bookpack [size-in-MB]
//
// Exit code 1 when a goal is missed, 2 when the measurement could not be made.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/childrun.h"
#include "bench/longchapter.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 500;
    const fs::path dir = MakeScratchDir("bookpack-bench-");
    if (dir.empty()) return 2;
    const fs::path text = dir / "GLIMWORT.001";
    {
        FILE* out = std::fopen(text.c_str(), "wb");
        if (!out) return 2;
        uint64_t written = 0;
        for (int i = 1; written < (megabytes << 20); ++i) {
            const std::string line = WordsLineText(i) + "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
            written += line.size();
        }
        if (std::fclose(out) != 0) {
            fs::remove_all(dir);
            return 2;
        }
    }
    fs::create_directory(dir / "packed");
    printf("text: %ju bytes of ordinary words\n", static_cast<uintmax_t>(fs::file_size(text)));
    const TChildRun gzip = RunChild({"gzip", "-6", "-c", text.string()}, (dir / "text.gz").string());
    const TChildRun pack = RunChild({BOOKPACK_PATH, "-o", (dir / "packed").string(), text.string()});
    if (!gzip.Ok || !pack.Ok) {
        fprintf(stderr, "%s failed\n", gzip.Ok ? "bookpack" : "gzip -6");
        fs::remove_all(dir);
        return 2;
    }
    printf("gzip -6: %.2f s, peak %.1f MB, %ju bytes\n", gzip.Seconds, gzip.PeakMb,
           static_cast<uintmax_t>(fs::file_size(dir / "text.gz")));
    printf("bookpack: %.2f s, peak %.1f MB, %ju bytes\n", pack.Seconds, pack.PeakMb,
           static_cast<uintmax_t>(fs::file_size(dir / "packed" / "GLIMWORT.001")));
    fs::remove_all(dir);
    const bool memory = pack.PeakMb <= 64, time = pack.Seconds <= 2 * gzip.Seconds;
    printf("bookpack's peak %.1f MB (goal <= 64 MB: %s); time %.2f of gzip's (goal <= 2: %s)\n", pack.PeakMb,
           memory ? "met" : "MISSED", pack.Seconds / gzip.Seconds, time ? "met" : "MISSED");
    return memory && time ? 0 : 1;
}

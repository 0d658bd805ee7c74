// CPU time and bytes the reader uses while it sits idle for 10 seconds at
// its chapter window in an 80x25 pty with no input: the idle loop waits on
// input with a time-out and only the clock changes, so this should be close
// to nothing, and what it writes only the clock's seconds.
//
//   bench_idle_cpu [reader-path [seconds]]
//
// Goals: under 0.5% of one core; no cell but the clock's changed, and at
// most 32 bytes for each second (a cursor address, an attribute and the
// clock's changed digits). Exit code 1 when a goal is missed, 2 when the
// measurement could not be made.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Rows(const TPtyProgram& p) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.Rows(); ++y) rows.push_back(p.Row(y));
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    std::string reader = argc > 1 ? argv[1] : READER_PATH;
    int seconds = argc > 2 ? atoi(argv[2]) : 10;
    if (seconds <= 0) seconds = 10;
    const fs::path dir = MakeScratchDir("idle-bench-");
    if (dir.empty()) return 2;
    {
        std::ofstream out(dir / "GLIMWORT.000", std::ios::binary);
        for (int i = 1; i <= 200; ++i) out << "Line " << i << " of the idle book's opening chapter\r\n";
    }

    TPtyProgram p(80, 25);
    if (!p.Start(reader, {}, {}, dir.string()) || !p.WaitForText("CopyRight Notice", 15000)) {
        fprintf(stderr, "%s: %s\n%s", reader.c_str(), p.Error().c_str(), p.ScreenText().c_str());
        return 2;
    }
    p.SendKey(TKey::Enter);
    if (!p.WaitForText("Line 1 of the idle book", 5000) || !p.WaitQuiet(500, 10000)) {
        fprintf(stderr, "%s did not settle at its chapter window:\n%s", reader.c_str(), p.ScreenText().c_str());
        return 2;
    }
    const std::vector<std::string> before = Rows(p);
    long cpuBefore = p.CpuTimeMs();
    uint64_t bytesBefore = p.BytesReceived();
    p.Pump(seconds * 1000);
    long cpuAfter = p.CpuTimeMs();
    if (cpuBefore < 0 || cpuAfter < 0 || !p.Running()) {
        fprintf(stderr, "%s ended while idle: %s\n", reader.c_str(), p.WaitExit(0).Describe().c_str());
        return 2;
    }
    const uint64_t bytes = p.BytesReceived() - bytesBefore;
    // The clock stands at the menu bar's right end: its cells are the
    // digits and colons of the top row's last 10 columns.
    const std::vector<std::string> after = Rows(p);
    int otherCells = 0;
    for (int y = 0; y < p.Rows(); ++y) {
        const std::size_t clockFrom = y == 0 ? after[0].size() - 10 : after[y].size();
        for (std::size_t i = 0; i < std::min(before[y].size(), after[y].size()); ++i)
            if (before[y][i] != after[y][i] && i < clockFrom) ++otherCells;
        if (before[y].size() != after[y].size() && y != 0) ++otherCells;
    }
    long used = cpuAfter - cpuBefore;
    double percent = 100.0 * used / (seconds * 1000.0);
    printf("idle %d s at the chapter window: %ld ms CPU (%.2f%% of one core), %llu bytes written, %d cells changed "
           "outside the clock\n",
           seconds, used, percent, static_cast<unsigned long long>(bytes), otherCells);
    const bool cpuMet = percent < 0.5;
    const bool bytesMet = otherCells == 0 && bytes <= static_cast<uint64_t>(seconds + 1) * 32;
    printf("goal CPU under 0.5%% of one core: %s\n", cpuMet ? "met" : "MISSED");
    printf("goal only the clock's bytes (at most %d): %s\n", (seconds + 1) * 32, bytesMet ? "met" : "MISSED");
    p.Send(Key::Alt('x'));
    p.WaitExit(3000);
    fs::remove_all(dir);
    return cpuMet && bytesMet ? 0 : 1;
}

// SPDX-License-Identifier: MIT
// What the reader costs while it sits idle at its chapter window in an 80x25
// pty with no input: CPU time, wake-ups (its context switches, from
// /proc/PID/status) and bytes. The event loop sleeps until the clock's next
// second, so it should wake about once a second, write only the clock's
// changed digits, and still show every second.
//
//   bench_idle_cpu [reader-path [seconds [runs]]]
//
// Goals, in every run (30 s, three runs by default): under 0.5% of one
// core; at most 2 wake-ups a second; no cell but the clock's changed, and
// at most 32 bytes for each second (a cursor address, an attribute and the
// clock's changed digits); the clock, read from the screen four times a
// second, never skips a second and never stands still for two. Exit code 1
// when a goal is missed, 2 when the measurement could not be made.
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

// Voluntary and involuntary context switches of a process, -1 when unknown.
long ContextSwitches(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long total = 0, value = 0;
    int found = 0;
    while (status >> key) {
        if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
            if (!(status >> value)) return -1;
            total += value;
            ++found;
        }
    }
    return found == 2 ? total : -1;
}

// The seconds of the clock at the top row's end ("HH:MM:SS"), -1 when unread.
int ClockSeconds(const TPtyProgram& p) {
    const std::string top = p.Row(0);
    const auto end = top.find_last_not_of(' ');
    if (end == std::string::npos || end < 7 || top[end - 2] != ':') return -1;
    const char tens = top[end - 1], ones = top[end];
    if (tens < '0' || tens > '5' || ones < '0' || ones > '9') return -1;
    return (tens - '0') * 10 + (ones - '0');
}

struct TRun {
    double CpuPercent = 0;
    double WakeupsPerSecond = 0;
    uint64_t Bytes = 0;
    int OtherCells = 0;
    bool ClockSteady = true;
};

// One idle run; false when it could not be measured.
bool Measure(const std::string& reader, const fs::path& dir, int seconds, TRun& run) {
    TPtyProgram p(80, 25);
    if (!p.Start(reader, {}, {}, dir.string()) || !p.WaitForText("CopyRight Notice", 15000)) {
        fprintf(stderr, "%s: %s\n%s", reader.c_str(), p.Error().c_str(), p.ScreenText().c_str());
        return false;
    }
    p.SendKey(TKey::Enter);
    if (!p.WaitForText("Line 1 of the idle book", 5000) || !p.WaitQuiet(500, 10000)) {
        fprintf(stderr, "%s did not settle at its chapter window:\n%s", reader.c_str(), p.ScreenText().c_str());
        return false;
    }
    const std::vector<std::string> before = Rows(p);
    const long cpuBefore = p.CpuTimeMs();
    const long switchesBefore = ContextSwitches(p.Pid());
    const uint64_t bytesBefore = p.BytesReceived();
    int last = ClockSeconds(p), samePeriods = 0;
    for (int i = 0; i < seconds * 4; ++i) {
        p.Pump(250);
        const int now = ClockSeconds(p);
        if (now < 0 || last < 0) {
            run.ClockSteady = false;
        } else if (now == last) {
            if (++samePeriods > 5) run.ClockSteady = false;   // 1.5 s and more on one second
        } else {
            if ((now - last + 60) % 60 != 1) run.ClockSteady = false;   // a second skipped
            samePeriods = 0;
        }
        last = now;
    }
    const long cpuAfter = p.CpuTimeMs();
    const long switchesAfter = ContextSwitches(p.Pid());
    if (cpuBefore < 0 || cpuAfter < 0 || switchesBefore < 0 || switchesAfter < 0 || !p.Running()) {
        fprintf(stderr, "%s ended while idle: %s\n", reader.c_str(), p.WaitExit(0).Describe().c_str());
        return false;
    }
    run.Bytes = p.BytesReceived() - bytesBefore;
    // The clock stands at the menu bar's right end: its cells are the
    // digits and colons of the top row's last 10 columns.
    const std::vector<std::string> after = Rows(p);
    for (int y = 0; y < p.Rows(); ++y) {
        const std::size_t clockFrom = y == 0 ? after[0].size() - 10 : after[y].size();
        for (std::size_t i = 0; i < std::min(before[y].size(), after[y].size()); ++i)
            if (before[y][i] != after[y][i] && i < clockFrom) ++run.OtherCells;
        if (before[y].size() != after[y].size() && y != 0) ++run.OtherCells;
    }
    run.CpuPercent = 100.0 * static_cast<double>(cpuAfter - cpuBefore) / (seconds * 1000.0);
    run.WakeupsPerSecond = static_cast<double>(switchesAfter - switchesBefore) / seconds;
    p.Send(Key::Alt('x'));
    p.WaitExit(3000);
    return true;
}

}   // namespace

int main(int argc, char** argv) {
    const std::string reader = argc > 1 ? argv[1] : READER_PATH;
    int seconds = argc > 2 ? atoi(argv[2]) : 30;
    int runs = argc > 3 ? atoi(argv[3]) : 3;
    if (seconds <= 0) seconds = 30;
    if (runs <= 0) runs = 3;
    const fs::path dir = MakeScratchDir("idle-bench-");
    if (dir.empty()) return 2;
    {
        std::ofstream out(dir / "GLIMWORT.000", std::ios::binary);
        for (int i = 1; i <= 200; ++i) out << "Line " << i << " of the idle book's opening chapter\r\n";
    }
    bool met = true;
    const uint64_t byteLimit = static_cast<uint64_t>(seconds + 1) * 32;
    for (int r = 1; r <= runs; ++r) {
        TRun run;
        if (!Measure(reader, dir, seconds, run)) {
            fs::remove_all(dir);
            return 2;
        }
        const bool cpuMet = run.CpuPercent < 0.5;
        const bool wakeMet = run.WakeupsPerSecond <= 2.0;
        const bool bytesMet = run.OtherCells == 0 && run.Bytes <= byteLimit;
        printf(
            "run %d, idle %d s at the chapter window: %.3f%% of one core, %.2f wake-ups a second, %llu bytes "
            "written, %d cells changed outside the clock, clock %s\n",
            r, seconds, run.CpuPercent, run.WakeupsPerSecond, static_cast<unsigned long long>(run.Bytes),
            run.OtherCells, run.ClockSteady ? "showed every second" : "SKIPPED OR STOOD STILL");
        printf("  goal CPU under 0.5%% of one core: %s\n", cpuMet ? "met" : "MISSED");
        printf("  goal at most 2 wake-ups a second: %s\n", wakeMet ? "met" : "MISSED");
        printf("  goal only the clock's bytes (at most %llu): %s\n", static_cast<unsigned long long>(byteLimit),
               bytesMet ? "met" : "MISSED");
        printf("  goal the clock shows every second: %s\n", run.ClockSteady ? "met" : "MISSED");
        met = met && cpuMet && wakeMet && bytesMet && run.ClockSteady;
    }
    fs::remove_all(dir);
    return met ? 0 : 1;
}

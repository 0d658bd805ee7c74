// SPDX-License-Identifier: MIT
// The long chapter the chapter-open benchmarks use, less's start-up beside
// it, and their arithmetic.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/ptyprogram.h"

constexpr int kLines = 32000;
constexpr int kRuns = 7;

// Line i of the chapter: 60 characters.
inline std::string LineText(int i) {
    std::string s = "Line " + std::to_string(i) + " of the long chapter ";
    s.resize(60, '.');
    return s;
}

// Line i of a chapter of ordinary words: words of a vocabulary of 4,000
// made of syllables, drawn pseudo-randomly with the common ones oftener (as
// in a book), up to 60 characters. Such a text implodes to about a third,
// as a real book does, where LineText's implodes to a fifteenth.
inline std::string WordsLineText(int i) {
    static const std::vector<std::string> vocabulary = [] {
        static const char* const syllables[] = {"the", "an",  "or", "is", "ing", "ed",  "er",  "ly",  "re",  "con",
                                                "pro", "dis", "un", "ab", "mon", "tal", "ver", "sta", "pla", "cri",
                                                "bo",  "ka",  "mi", "nu", "po",  "sel", "tri", "gon", "fa",  "lu"};
        std::vector<std::string> words;
        uint32_t state = 12345;
        while (words.size() < 4000) {
            std::string w;
            state = state * 1103515245u + 12345u;
            const int parts = 1 + static_cast<int>((state >> 16) % 3);
            for (int p = 0; p < parts; ++p) {
                state = state * 1103515245u + 12345u;
                w += syllables[(state >> 16) % 30];
            }
            words.push_back(w);
        }
        return words;
    }();
    uint32_t state = static_cast<uint32_t>(i) * 2654435761u + 977u;
    std::string line;
    for (;;) {
        state = state * 1103515245u + 12345u;
        const double u = ((state >> 8) & 0xFFFF) / 65536.0;
        const std::string& w =
            vocabulary[static_cast<std::size_t>(u * u * u * vocabulary.size())];   // the common first
        if (line.size() + w.size() + 1 > 60) break;
        if (!line.empty()) line += ' ';
        line += w;
    }
    return line;
}

inline double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One run of less on file in an 80x25 pty with env, from its start until
// text stands on screen; false when it could not be made.
inline bool TimeLessUntil(const std::string& file, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, const std::string& text, const std::string& number,
                          double& ms) {
    TPtyProgram p(80, 25);
    std::vector<std::string> all = args;
    all.push_back(file);
    const auto t0 = std::chrono::steady_clock::now();
    if (!p.Start("less", all, env)) return false;
    if (!p.WaitFor([&] { return p.ScreenContains(text) && p.ScreenContains(number); }, 10000)) return false;
    ms = Ms(std::chrono::steady_clock::now() - t0);
    p.Send("q");
    p.WaitExit(2000);
    return true;
}

// A field of /proc/PID/status in kB (VmHWM:), -1 when not found.
inline long StatusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return -1;
}

// One reader run in the book at dir: past the title and the notice, then F9
// timed until first (the chapter's first text) stands on screen. baseKb
// gets VmHWM before, peakKb after.
inline bool TimeReader(const std::string& reader, const std::filesystem::path& dir, const std::string& first,
                       double& ms, long& peakKb, long& baseKb) {
    TPtyProgram p(80, 25);
    if (!p.Start(reader, {}, {}, dir.string())) return false;
    if (!p.WaitForText("CopyRight Notice", 15000)) return false;
    p.SendKey(TKey::Enter);
    if (!p.WaitForText("GLIMWORT.000", 5000) || !p.WaitQuiet(200, 5000)) return false;
    baseKb = StatusKb(p.Pid(), "VmHWM:");
    auto t0 = std::chrono::steady_clock::now();
    p.Send(Key::F(9));
    if (!p.WaitForText(first, 5000)) return false;
    ms = Ms(std::chrono::steady_clock::now() - t0);
    p.WaitQuiet(100, 2000);
    peakKb = StatusKb(p.Pid(), "VmHWM:");
    p.Send(Key::Alt('x'));
    p.WaitExit(3000);
    return true;
}

// The ratio of the reader's time to less's, raw and with less's start-up
// (its time on a one-line file, measured in the same run) taken off less's:
// the reader's time is counted from a key in a program already running.
struct TRatios {
    double Raw, StartupFree;
};
inline TRatios Ratios(double reader, double less, double lessStartup) {
    return {reader / less, reader / std::max(less - lessStartup, 0.001)};
}

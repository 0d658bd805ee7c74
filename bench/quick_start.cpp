// SPDX-License-Identifier: MIT
// Start-up for daily reading: from the start of `reader QUICK` in an 80x25
// pty to chapter 0's text on its screen, beside `less` started on the same
// chapter in the same pty size (to its first line on screen).
// Goal: at most 0.3 s (the median of several runs), with no title picture
// and no notice drawn on the way.
//
//   bench_quick_start [reader-path]
//
// Exit code 1 when the goal is missed, 2 when a measurement could not be made.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the start of program to text on its screen; -1 when
// it never came.
double TimeToText(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
                  const std::string& text, std::string* output) {
    TPtyProgram p(80, 25);
    const auto start = Clock::now();
    if (!p.Start(program, args, {}, dir.string())) {
        fprintf(stderr, "%s: %s\n", program.c_str(), p.Error().c_str());
        return -1;
    }
    if (!p.WaitFor([&] { return p.ScreenContains(text); }, 10000)) {
        fprintf(stderr, "%s never showed \"%s\":\n%s", program.c_str(), text.c_str(), p.ScreenText().c_str());
        return -1;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (output) *output = p.Output();
    p.Send("q");
    p.WaitExit(3000);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}   // namespace

int main(int argc, char** argv) {
    const std::string reader = argc > 1 ? argv[1] : READER_PATH;
    const fs::path dir = MakeScratchDir("bench-quick-");
    if (dir.empty()) return 2;
    {
        std::ofstream out(dir / "GLIMWORT.000", std::ios::binary);
        out << "The first line of the opening chapter\r\n";
        for (int i = 2; i <= 200; ++i) out << "line " << i << " of the opening chapter\r\n";
    }
    const std::string text = "The first line of the opening chapter";
    std::vector<double> quick, less;
    bool clean = true;
    for (int run = 0; run < 5; ++run) {
        std::string output;
        const double q = TimeToText(reader, {"QUICK"}, dir, text, &output);
        const double l = TimeToText("less", {"GLIMWORT.000"}, dir, text, nullptr);
        if (q < 0 || l < 0) {
            fs::remove_all(dir);
            return 2;
        }
        // Neither the notice nor the title picture's page text was sent.
        clean &= output.find("CopyRight Notice") == std::string::npos && output.find("\u2261") == std::string::npos;
        quick.push_back(q);
        less.push_back(l);
    }
    fs::remove_all(dir);
    const double q = Median(quick), l = Median(less);
    printf("reader QUICK to chapter 0's text: %.1f ms (median of 5); less: %.1f ms\n", q, l);
    printf("title picture or notice drawn: %s\n", clean ? "no" : "YES");
    const bool met = q <= 300 && clean;
    printf("goal: at most 300 ms, nothing drawn before the book: %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}

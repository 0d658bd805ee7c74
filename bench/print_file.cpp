// SPDX-License-Identifier: MIT
// Printing a long chapter: 32,000 lines of 60 characters with CR LF (about
// 2 MB) printed in-process to a file target, the printer's status read
// before every line as always, beside cat (started directly, no shell) of
// the same file to a file in the same run. The printer takes every line as
// it comes, so one write a line is the floor; the count is the process's
// own (syscw of /proc/self/io). Goal: at most one write a line plus the
// file's first header and a few more. The times are reported beside cat's.
//
//   bench_print_file
//
// Medians of several runs. Exit code 1 when the goal is missed, 2 when the
// measurement could not be made.
#include <fcntl.h>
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
#include "platform/dos/dos.h"
#include "platform/dos/process/runprogram.h"
#include "platform/pc/clock.h"
#include "platform/tv/application.h"
#include "platform/tv/system/headless.h"
#include "print/printedpage.h"
#include "print/printglobals.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 32000;
constexpr int kRuns = 9;
constexpr long kExtraWrites = 4;   // the file's first header, and room for the job's own

void WriteChapter(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 1; i <= kLines; ++i) {
        std::string s = "Line " + std::to_string(i) + " of the long chapter ";
        s.resize(60, '.');
        out << s << "\r\n";
    }
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The write calls this process has made so far, -1 when they cannot be read.
long WriteCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

}   // namespace

int main() {
    const fs::path dir = MakeScratchDir("print-bench-");
    if (dir.empty()) return 2;
    WriteChapter(dir / "GLIMWORT.001");
    const fs::path printed = dir / "lpt1.prn", copied = dir / "cat.out";
    printf("chapter: %d lines, %ju bytes\n", kLines, static_cast<uintmax_t>(fs::file_size(dir / "GLIMWORT.001")));

    THeadlessDriver driver(80, 25);
    SetDriver(&driver);
    pc::UseFakeClock(true);
    TApplication app;
    dos::ChDir(dir.string());
    setenv("READER_LPT1", printed.c_str(), 1);
    unsetenv("READER_LPT1_STATUS");
    BookState.CurrentChapter = 1;

    std::vector<double> printMs, catMs;
    long writes = 0;
    bool ok = true;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove(printed);
        if (PrinterOut.Open() != 0) ok = false;
        const long before = WriteCalls();
        auto t0 = std::chrono::steady_clock::now();
        if (PrintFile("GLIMWORT.001") != prPrinted) ok = false;
        printMs.push_back(Ms(std::chrono::steady_clock::now() - t0));
        const long after = WriteCalls();
        if (before < 0 || after < 0) ok = false;
        writes = std::max(writes, after - before);
        PrinterOut.Close();

        fs::remove(copied);
        const int out = open(copied.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        dos::TRunOptions options;
        options.StdOut = out;
        t0 = std::chrono::steady_clock::now();
        const dos::TRunResult cat = dos::RunProgram({"cat", (dir / "GLIMWORT.001").string()}, options);
        catMs.push_back(Ms(std::chrono::steady_clock::now() - t0));
        if (out < 0) ok = false;
        else close(out);
        if (cat.Error != 0 || cat.Signalled || cat.Code != 0) ok = false;
    }
    const uintmax_t bytes = ok ? fs::file_size(printed) : 0;
    fs::remove_all(dir);
    if (!ok) {
        fprintf(stderr, "a print or cat run failed\n");
        return 2;
    }
    const double p = Median(printMs), c = Median(catMs);
    const double perLine = static_cast<double>(writes) / kLines;
    printf("print to a file target: %.1f ms (%ju bytes, %d pages); cat to a file: %.1f ms; time ratio %.2f\n", p, bytes,
           (kLines + 54) / 55, c, p / c);
    printf("writes: %ld for %d lines, %.4f a line (floor 1 a line; goal <= %d + %ld)\n", writes, kLines, perLine,
           kLines, kExtraWrites);
    return writes <= kLines + kExtraWrites ? 0 : 1;
}

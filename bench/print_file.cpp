// Printing a long chapter: 32,000 lines of 60 characters with CR LF (about
// 2 MB) printed in-process to a file target, the printer's status read
// before every line as always, beside `cat` of the same file to a file in
// the same run. Goal: printing costs at most 3 times what cat does.
//
//   bench_print_file
//
// Medians of several runs. Exit code 1 when the goal is missed, 2 when the
// measurement could not be made.
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/bookglobals.h"
#include "platform/dos/dos.h"
#include "platform/pc/clock.h"
#include "platform/tv/application.h"
#include "platform/tv/system/headless.h"
#include "print/printedpage.h"
#include "print/printglobals.h"
#include "tests/harness/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 32000;
constexpr int kRuns = 9;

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

}  // namespace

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
    CurrentChapter = 1;

    std::vector<double> printMs, catMs;
    const std::string cat = "cat '" + (dir / "GLIMWORT.001").string() + "' > '" + copied.string() + "'";
    bool ok = true;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove(printed);
        if (PrinterOut.Open() != 0) ok = false;
        auto t0 = std::chrono::steady_clock::now();
        if (PrintFile("GLIMWORT.001") != prPrinted) ok = false;
        printMs.push_back(Ms(std::chrono::steady_clock::now() - t0));
        PrinterOut.Close();

        fs::remove(copied);
        t0 = std::chrono::steady_clock::now();
        const int status = system(cat.c_str());
        catMs.push_back(Ms(std::chrono::steady_clock::now() - t0));
        if (status != 0) ok = false;
    }
    const uintmax_t bytes = ok ? fs::file_size(printed) : 0;
    fs::remove_all(dir);
    if (!ok) {
        fprintf(stderr, "a print or cat run failed\n");
        return 2;
    }
    const double p = Median(printMs), c = Median(catMs);
    printf("print to a file target: %.1f ms (%ju bytes, %d pages); cat to a file: %.1f ms; ratio %.2f (goal <= 3.00)\n",
           p, bytes, PageNumber - 1 == 0 ? 0 : (kLines + 54) / 55, c, p / c);
    return p / c <= 3.0 ? 0 : 1;
}

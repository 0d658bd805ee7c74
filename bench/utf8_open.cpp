// SPDX-License-Identifier: MIT
// Opening a long UTF-8 chapter: 32,000 lines of 60 columns, of Cyrillic (60
// two-byte letters a line) and of CJK (30 three-byte characters), beside
// the code page 437 chapter of bench_book_open (60 characters a line), the
// three in turn in every run.
//   (a) From the F9 key to the chapter's text on an 80x25 pty. Goal: each
//       UTF-8 chapter at most 1.2 times the code page 437 one.
//   (b) Memory a line: the reader's peak (VmHWM) with the chapter open less
//       its peak before, a line. Goal: for each UTF-8 chapter no more than
//       its own bytes a line plus what the code page 437 chapter takes a
//       line beyond its bytes (and 8 KB of slack for the heap's rounding).
//
//   bench_utf8_open [reader-path]
//
// Medians of 7 runs, the highest peaks. Exit code 1 when a goal is missed,
// 2 when a measurement could not be made.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/longchapter.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// Line i of the Cyrillic chapter: 60 letters and blanks.
std::string CyrillicLine(int i) {
    std::string s = "Строка " + std::to_string(i) + " длинной главы ";
    static const std::string fill = "ж";
    std::size_t columns = 0;
    for (std::size_t at = 0; at < s.size(); ++at) columns += (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80;
    for (; columns < 60; ++columns) s += fill;
    return s;
}

// Line i of the CJK chapter: 30 characters of two columns.
std::string CjkLine(int i) {
    static const char* const digits[] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    std::string s = "第";
    int n = 0;
    for (const char c : std::to_string(i)) s += digits[c - '0'], ++n;
    s += "行长章节";
    for (n += 5; n < 30; ++n) s += "文";
    return s;
}

struct TBook {
    const char* Name;
    fs::path Dir;
    std::string First;   // the first line's start, to wait for
    uintmax_t Bytes = 0;
    std::vector<double> Ms;
    long Peak = -1, Base = -1;
};

bool Write(TBook& book, bool utf8, std::string (*line)(int)) {
    fs::create_directories(book.Dir);
    std::ofstream(book.Dir / "GLIMWORT.000", std::ios::binary) << "Title of the benchmark book\r\n";
    std::ofstream out(book.Dir / "GLIMWORT.001", std::ios::binary);
    if (utf8) out << "\xEF\xBB\xBF";
    for (int i = 1; i <= kLines; ++i) out << line(i) << "\r\n";
    out.close();
    book.First = line(1).substr(0, 18);
    book.Bytes = fs::file_size(book.Dir / "GLIMWORT.001");
    return static_cast<bool>(out);
}

}   // namespace

int main(int argc, char** argv) {
    const std::string reader = argc > 1 ? argv[1] : READER_PATH;
    const fs::path dir = MakeScratchDir("bench-utf8-open-");
    if (dir.empty()) return 2;
    TBook books[] = {{"code page 437", dir / "cp437"}, {"Cyrillic", dir / "cyrillic"}, {"CJK", dir / "cjk"}};
    if (!Write(books[0], false, LineText) || !Write(books[1], true, CyrillicLine) || !Write(books[2], true, CjkLine))
        return 2;
    for (int run = 0; run < kRuns; ++run)
        for (TBook& b : books) {
            double ms = 0;
            long peak = -1, base = -1;
            if (!TimeReader(reader, b.Dir, b.First, ms, peak, base)) {
                std::fprintf(stderr, "bench_utf8_open: the reader run on the %s chapter failed\n", b.Name);
                fs::remove_all(dir);
                return 2;
            }
            b.Ms.push_back(ms);
            b.Peak = std::max(b.Peak, peak);
            b.Base = std::max(b.Base, base);
        }
    fs::remove_all(dir);
    bool met = true;
    const TBook& cp = books[0];
    const double cpMs = Median(cp.Ms);
    const double cpOverhead = ((cp.Peak - cp.Base) * 1024.0 - static_cast<double>(cp.Bytes)) / kLines;
    std::printf("%d lines a chapter, medians of %d runs\n", kLines, kRuns);
    for (const TBook& b : books) {
        const double ms = Median(b.Ms), perLine = (b.Peak - b.Base) * 1024.0 / kLines;
        const double bytes = static_cast<double>(b.Bytes) / kLines;
        std::printf("%-14s %8ju bytes: F9 to text %.1f ms (%.2fx); memory %.0f bytes a line for %.0f of text", b.Name,
                    b.Bytes, ms, ms / cpMs, perLine, bytes);
        if (&b != &cp) {
            const bool fast = ms <= 1.2 * cpMs, small = perLine <= bytes + cpOverhead + 8192.0 / kLines;
            std::printf(" (goals: time <= 1.2x %s, memory <= %.0f %s)", fast ? "met" : "MISSED",
                        bytes + cpOverhead + 8192.0 / kLines, small ? "met" : "MISSED");
            met = met && fast && small;
        }
        std::printf("\n");
    }
    return met ? 0 : 1;
}

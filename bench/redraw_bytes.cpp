// Bytes the reader writes to an 80x25 pty per line move, page move and
// chapter move in a chapter of 5,000 lines of 78 characters, beside less on
// the same text in the same run.
//
// Every screen the reader leaves after a move is checked cell by cell
// (character, colours, bold, reverse) against the same screen drawn whole:
// a twin reader gets the same keys, and after each its pty is resized to one
// row less and back, which makes it paint everything anew. The two screens
// must match but for the digits of the clock and the memory figure. The
// measured reader itself only ever gets the keys, so the check changes
// nothing of what it sends.
//
//   bench_redraw_bytes [reader-path]
//
// Goals: a Down or Up at most 1.3 times less's bytes; a PgDn or PgUp at most
// 0.9 times less's bytes per line moved; F9 and F8 at most 1.1 times one
// whole draw of the screen they leave; no wrong cell. Exit code 1 when a
// goal is missed, 2 when the measurement could not be made.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/pty_program.h"
#include "tests/harness/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMoves = 100;
constexpr int kLines = 5000;
constexpr int kCols = 80, kRows = 25;

// 78 characters, numbered first so the top line can be read off the
// screen, the rest words of pseudo-random letters: no line repeats another
// in any column, as in a real text, so no economy can live off the sample.
std::string LineText(int chapter, int i) {
    char head[32];
    snprintf(head, sizeof head, "Line %05d of %d:", i, chapter);
    std::string line = head;
    uint32_t state = static_cast<uint32_t>(i * 2654435761u + chapter * 40503u);
    while (line.size() < 78) {
        state = state * 1103515245u + 12345u;
        const uint32_t r = state >> 16;
        line += r % 7 == 0 ? ' ' : static_cast<char>('a' + r % 26);
    }
    return line;
}

void WriteText(const fs::path& file, int chapter, const char* eol) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 1; i <= kLines; ++i) out << LineText(chapter, i) << eol;
}

// The number of the line that starts at (x, y), or -1.
int LineAt(const TPtyProgram& p, int x, int y) {
    std::string text;
    for (int i = x; i < x + 10; ++i) text += static_cast<char>(p.Cell(i, y).Char < 128 ? p.Cell(i, y).Char : '?');
    if (text.compare(0, 5, "Line ") != 0) return -1;
    return std::atoi(text.c_str() + 5);
}

struct TMoveFigures {
    const char* Name;
    uint64_t Bytes = 0, Max = 0;
    long Lines = 0;   // lines moved, all moves together
    double Mean() const { return static_cast<double>(Bytes) / kMoves; }
    double PerLine() const { return Lines ? static_cast<double>(Bytes) / Lines : 0; }
};

using TScreen = std::vector<TPtyCell>;

TScreen Snapshot(const TPtyProgram& p) {
    TScreen s;
    for (int y = 0; y < p.Rows(); ++y)
        for (int x = 0; x < p.Cols(); ++x) s.push_back(p.Cell(x, y));
    return s;
}

bool SameCell(const TPtyCell& a, const TPtyCell& b) {
    return a.Char == b.Char && a.Fg == b.Fg && a.Bg == b.Bg && a.Bold == b.Bold && a.Reverse == b.Reverse &&
           a.Underline == b.Underline && a.Blink == b.Blink;
}

bool Digit(uint32_t c) { return c >= '0' && c <= '9'; }

// The reader's whole-screen draw of its present state, and its bytes.
bool WholeDraw(TPtyProgram& p, TScreen& screen, uint64_t& bytes) {
    p.Resize(kCols, kRows - 1);
    if (!p.WaitQuiet(60, 5000)) return false;
    uint64_t before = p.BytesReceived();
    p.Resize(kCols, kRows);
    if (!p.WaitQuiet(60, 5000)) return false;
    bytes = p.BytesReceived() - before;
    screen = Snapshot(p);
    return true;
}

// Cells of the screen as the moves left it that differ from the whole
// draw; the first few are printed.
struct TChecker {
    TPtyProgram& Twin;
    long Screens = 0, WrongCells = 0;
    uint64_t WholeBytes = 0;   // the last whole draw
    // The twin has had the same keys and is still.
    bool Check(TPtyProgram& p, const char* what) {
        TScreen left = Snapshot(p), whole;
        if (!WholeDraw(Twin, whole, WholeBytes)) return false;
        ++Screens;
        for (int i = 0; i < kCols * kRows; ++i) {
            int y = i / kCols;
            bool ticking = (y == 0 || y == kRows - 1) && Digit(left[i].Char) && Digit(whole[i].Char);
            if (SameCell(left[i], whole[i]) || ticking) continue;
            if (++WrongCells <= 5)
                fprintf(stderr, "after %s: cell (%d, %d) shows U+%04X fg %d bg %d, whole draw U+%04X fg %d bg %d\n",
                        what, i % kCols, y, left[i].Char, left[i].PcFg(), left[i].PcBg(), whole[i].Char,
                        whole[i].PcFg(), whole[i].PcBg());
        }
        return true;
    }
};

// kMoves of one key, each after the screen has settled; top is the cell
// where the top line's number stands.
bool Moves(TPtyProgram& p, TKey key, TMoveFigures& f, int topX, int topY, TChecker* checker) {
    for (int i = 0; i < kMoves; ++i) {
        int from = LineAt(p, topX, topY);
        uint64_t before = p.BytesReceived();
        p.SendKey(key);
        if (!p.WaitQuiet(80, 5000)) return false;
        uint64_t n = p.BytesReceived() - before;
        if (checker) {
            checker->Twin.SendKey(key);
            if (!checker->Twin.WaitQuiet(80, 5000)) return false;
        }
        f.Bytes += n;
        f.Max = std::max(f.Max, n);
        f.Lines += std::labs(LineAt(p, topX, topY) - from);
        if (checker && !checker->Check(p, f.Name)) return false;
    }
    return true;
}

struct TRun {
    TMoveFigures Page{"PgDn"}, PageUp{"PgUp"}, Down{"Down"}, Up{"Up"};
    bool Run(TPtyProgram& p, int topX, int topY, TChecker* checker) {
        return Moves(p, TKey::PgDn, Page, topX, topY, checker) && Moves(p, TKey::PgUp, PageUp, topX, topY, checker) &&
               Moves(p, TKey::Down, Down, topX, topY, checker) && Moves(p, TKey::Up, Up, topX, topY, checker);
    }
};

void PrintMoves(const char* who, const TRun& r) {
    for (const TMoveFigures* f : {&r.Page, &r.PageUp, &r.Down, &r.Up})
        printf("%-6s %-4s %7.1f bytes a move (max %4llu), %5.1f a line moved\n", who, f->Name, f->Mean(),
               static_cast<unsigned long long>(f->Max), f->PerLine());
}

// F9 or F8 until the chapter's first line stands and the screen is still.
bool ChapterMove(TPtyProgram& p, const std::string& key, int chapter, uint64_t& bytes) {
    uint64_t before = p.BytesReceived();
    p.Send(key);
    if (!p.WaitForText(LineText(chapter, 1).substr(0, 40), 5000) || !p.WaitQuiet(100, 5000)) return false;
    bytes = p.BytesReceived() - before;
    return true;
}

// The reader started in dir and shown chapter 0.
bool StartReader(TPtyProgram& p, const std::string& reader, const fs::path& dir) {
    return p.Start(reader, {}, {}, dir.string()) && p.WaitForText("CopyRight Notice", 15000) &&
           (p.SendKey(TKey::Enter), p.WaitForText("GLIMWORT.000", 5000)) && p.WaitQuiet(200, 5000);
}

// A chapter move in the measured reader and its twin, and the check.
bool CheckedChapterMove(TPtyProgram& p, TChecker& checker, const std::string& key, int chapter, uint64_t& bytes,
                        uint64_t& whole) {
    uint64_t twinBytes = 0;
    if (!ChapterMove(p, key, chapter, bytes) || !ChapterMove(checker.Twin, key, chapter, twinBytes) ||
        !checker.Check(p, key == Key::F(8) ? "F8" : "F9"))
        return false;
    whole = checker.WholeBytes;
    return true;
}

bool Ratio(const char* what, double ours, double theirs, double goal) {
    bool met = theirs > 0 && ours > 0 && ours <= goal * theirs;
    printf("goal %-36s %6.2f (at most %.2f): %s\n", what, theirs > 0 ? ours / theirs : 0.0, goal,
           met ? "met" : "MISSED");
    return met;
}

int Fail(const char* what, TPtyProgram& p) {
    fprintf(stderr, "%s failed; the screen:\n%s", what, p.ScreenText().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string reader = argc > 1 ? argv[1] : READER_PATH;
    if (access("/usr/bin/less", X_OK) != 0) {
        fprintf(stderr, "less is not installed: nothing to measure beside\n");
        return 2;
    }
    const fs::path dir = MakeScratchDir("redraw-bench-");
    if (dir.empty()) return 2;
    { std::ofstream(dir / "GLIMWORT.000", std::ios::binary) << "Title of the benchmark book\r\n"; }
    WriteText(dir / "GLIMWORT.001", 1, "\r\n");
    WriteText(dir / "GLIMWORT.002", 2, "\r\n");
    WriteText(dir / "text.txt", 1, "\n");
    printf("%d moves of each kind in %d lines of 78 characters, %dx%d pty\n", kMoves, kLines, kCols, kRows);

    TPtyProgram p(kCols, kRows), twin(kCols, kRows);
    TChecker checker{twin};
    TRun ours;
    uint64_t f9First = 0, f9Close = 0, f8 = 0, wholeFirst = 0, wholeClose = 0, wholeF8 = 0;
    if (!StartReader(p, reader, dir)) return Fail("starting the reader", p);
    if (!StartReader(twin, reader, dir)) return Fail("starting the twin reader", twin);
    if (!CheckedChapterMove(p, checker, Key::F(9), 1, f9First, wholeFirst)) return Fail("F9 to chapter 1", p);
    if (!ours.Run(p, 1, 2, &checker)) return Fail("the moves", p);
    if (!CheckedChapterMove(p, checker, Key::F(9), 2, f9Close, wholeClose)) return Fail("F9 to chapter 2", p);
    if (!CheckedChapterMove(p, checker, Key::F(8), 1, f8, wholeF8)) return Fail("F8 to chapter 1", p);
    twin.Send(Key::Alt('x'));
    twin.WaitExit(3000);
    p.Send(Key::Alt('x'));
    p.WaitExit(3000);

    TPtyProgram l(kCols, kRows);
    TRun less;
    if (!l.Start("/usr/bin/less", {(dir / "text.txt").string()}, {"LESS", "LESSOPEN", "LESSCLOSE"}) ||
        !l.WaitForText("Line 00001", 10000) || !l.WaitQuiet(200, 5000) || !less.Run(l, 0, 0, nullptr))
        return Fail("less", l);
    l.Send("q");
    l.WaitExit(2000);
    fs::remove_all(dir);

    PrintMoves("reader", ours);
    PrintMoves("less", less);
    printf("reader F9 to chapter 1: %llu bytes, whole draw %llu\n", static_cast<unsigned long long>(f9First),
           static_cast<unsigned long long>(wholeFirst));
    printf("reader F9 to chapter 2 (closes 1): %llu bytes, whole draw %llu\n",
           static_cast<unsigned long long>(f9Close), static_cast<unsigned long long>(wholeClose));
    printf("reader F8 to chapter 1 (closes 2): %llu bytes, whole draw %llu\n", static_cast<unsigned long long>(f8),
           static_cast<unsigned long long>(wholeF8));
    printf("screens checked cell by cell: %ld, wrong cells: %ld\n", checker.Screens, checker.WrongCells);

    bool met = true;
    met &= Ratio("Down bytes / less's", ours.Down.Mean(), less.Down.Mean(), 1.3);
    met &= Ratio("Up bytes / less's", ours.Up.Mean(), less.Up.Mean(), 1.3);
    met &= Ratio("PgDn bytes a line / less's", ours.Page.PerLine(), less.Page.PerLine(), 0.9);
    met &= Ratio("PgUp bytes a line / less's", ours.PageUp.PerLine(), less.PageUp.PerLine(), 0.9);
    met &= Ratio("F9 to chapter 1 / whole draw", f9First, wholeFirst, 1.1);
    met &= Ratio("F9 to chapter 2 / whole draw", f9Close, wholeClose, 1.1);
    met &= Ratio("F8 to chapter 1 / whole draw", f8, wholeF8, 1.1);
    met &= checker.WrongCells == 0;
    printf("goals: %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}

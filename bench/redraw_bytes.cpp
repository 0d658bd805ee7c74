// SPDX-License-Identifier: MIT
// Bytes the reader writes to an 80x25 pty per line move, page move and
// chapter move in a chapter of 5,000 lines of 60 and of 78 characters, and
// in a UTF-8 chapter of 5,000 lines of 78 columns of Cyrillic words with
// CJK characters among them, under TERM=xterm-256color (margins, erase in
// colour) and tmux-256color (neither), beside less on the same text in the
// same run.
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
// A page move is measured against its floor, worked out from the screens
// before and after it: the cells that must change, each cost its glyph's
// bytes, the unchanged runs between them in a row the cheaper of writing
// them again and a column move, and each row reached by the cheapest
// motion from the end of the one before (a cursor address for the first).
// less's window shows other rows, so it is no measure for page moves.
//
// A line move on a terminal without margins (tmux) is measured against its
// own floor: the scroll of the chapter's rows whole, then each cell that
// differs from the scrolled screen in its colours (LineFloor).
//
// Goals: a Down or Up at most 1.0 times less's bytes under xterm, at most
// 1.05 times its floor under tmux (and a Down of the UTF-8 text at most 1.3
// times less's there too); a PgDn or PgUp at most
// 1.03 times its floor; F9 and F8 at most 1.1 times one whole draw of the
// screen they leave; no wrong cell. Exit code 1 when a goal is missed, 2
// when the measurement could not be made.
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

constexpr int Moves = 60;
constexpr int Lines = 5000;
constexpr int Cols = 80, Rows = 25;

// The head of line i of a chapter: its number, so the top line can be read
// off the screen.
std::string LineHead(int chapter, int i) {
    char head[32];
    snprintf(head, sizeof head, "Line %05d of %d:", i, chapter);
    return head;
}

// width columns: the head, the rest words of pseudo-random letters (in
// UTF-8, Cyrillic ones with now and then a CJK character of two columns):
// no line repeats another in any column, as in a real text, so no economy
// can live off the sample.
std::string LineText(int chapter, int i, std::size_t width, bool utf8) {
    std::string line = LineHead(chapter, i);
    std::size_t columns = line.size();
    uint32_t state = static_cast<uint32_t>(i * 2654435761u + chapter * 40503u);
    while (columns < width) {
        state = state * 1103515245u + 12345u;
        const uint32_t r = state >> 16;
        if (r % 7 == 0) {
            line += ' ';
        } else if (!utf8) {
            line += static_cast<char>('a' + r % 26);
        } else if (r % 11 == 0 && columns + 2 <= width) {
            const uint32_t c = 0x4E00 + r % 0x1000;   // a CJK ideograph: three bytes, two columns
            line += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))};
            ++columns;
        } else {
            const uint32_t c = 0x430 + r % 32;   // a Cyrillic small letter: two bytes
            line += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        }
        ++columns;
    }
    return line;
}

void WriteText(const fs::path& file, int chapter, std::size_t width, bool utf8, const char* eol, bool mark) {
    std::ofstream out(file, std::ios::binary);
    if (mark) out << "\xEF\xBB\xBF";   // the byte-order mark of a UTF-8 chapter
    for (int i = 1; i <= Lines; ++i) out << LineText(chapter, i, width, utf8) << eol;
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
    uint64_t Bytes = 0, Max = 0, Floor = 0;
    long Lines = 0;   // lines moved, all moves together
    double Mean() const { return static_cast<double>(Bytes) / Moves; }
    double PerLine() const { return Lines ? static_cast<double>(Bytes) / Lines : 0; }
};

using TScreen = std::vector<TPtyCell>;

TScreen Snapshot(const TPtyProgram& p) {
    TScreen s;
    for (int y = 0; y < p.Rows(); ++y)
        for (int x = 0; x < p.Cols(); ++x) s.push_back(p.Cell(x, y));
    return s;
}

// The second cell of a double-width character shows its first cell's
// colours; the emulator keeps whatever it held before there.
bool SameCell(const TPtyCell& a, const TPtyCell& b) {
    if (a.Width == 0 && b.Width == 0) return true;
    return a.Char == b.Char && a.Fg == b.Fg && a.Bg == b.Bg && a.Bold == b.Bold && a.Reverse == b.Reverse &&
           a.Underline == b.Underline && a.Blink == b.Blink;
}

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// The bytes of the shortest SGR that sets a cell's colours from the pen's:
// one of foreground and background (CSI 97 m), or both (CSI 34;46 m).
int StyleBytes(const TPtyCell& pen, const TPtyCell& c, bool penKnown) {
    const bool fg = !penKnown || !(pen.Fg == c.Fg), bg = !penKnown || !(pen.Bg == c.Bg);
    if (!fg && !bg) return 0;
    const int bgDigits = c.PcBg() >= 8 ? 3 : 2;
    return 3 + (fg ? 2 : 0) + (bg ? bgDigits : 0) + (fg && bg ? 1 : 0);
}

// The fewest bytes that take the terminal from screen a to screen b (see
// the head of this file). Moves: CSI row;col H, CSI col G, CSI n C, CR, LF.
// With styled, each change of colours on the way costs its SGR too.
uint64_t FloorBytes(const TScreen& a, const TScreen& b, bool styled = false) {
    uint64_t bytes = 0;
    int lastY = -1;   // the row of the last cell written
    TPtyCell pen;
    bool penKnown = false;
    for (int y = 0; y < Rows; ++y) {
        int gapFrom = -1;
        for (int x = 0; x < Cols; ++x) {
            const int i = y * Cols + x;
            if (SameCell(a[i], b[i])) continue;
            const int glyph = static_cast<int>(std::max<std::size_t>(b[i].Text.size(), 1));
            if (lastY == y) {
                int again = 0;   // the unchanged run between, written again
                for (int k = gapFrom; k < x; ++k)
                    again += static_cast<int>(std::max<std::size_t>(b[y * Cols + k].Text.size(), 1));
                const int gap = x - gapFrom;
                bytes += gap == 0 ? 0 : std::min(again, 3 + Digits(gap));
            } else {
                int move = 4 + Digits(y + 1) + Digits(x + 1);   // cup
                if (lastY >= 0 && y == lastY + 1) {
                    move = std::min(move, 2 + (x == 0 ? 0 : 3 + Digits(x)));   // CR LF, cuf
                    move = std::min(move, 1 + 3 + Digits(x + 1));   // LF, hpa
                }
                bytes += move;
            }
            if (styled) {
                bytes += StyleBytes(pen, b[i], penKnown);
                pen = b[i];
                penKnown = true;
            }
            bytes += glyph;
            lastY = y;
            gapFrom = x + 1;
        }
    }
    return bytes;
}

// The floor of a one-line move on a terminal without margins, bce, ech or
// rep (tmux): the chapter's rows scrolled whole by the scroll region (set
// once and kept; a cursor address and LF, or RI), the row that comes in
// blank in the terminal's own colours; then every cell that differs from
// that, in its colours: the frame's and scroll bar's repair, the new line,
// its trailing blanks as spaces, the position's digits.
uint64_t LineFloor(const TScreen& a, const TScreen& b, int down) {
    const int top = 2, bottom = Rows - 3;
    TScreen scrolled = a;
    for (int y = top; y <= bottom; ++y) {
        const int from = y + down;
        for (int x = 0; x < Cols; ++x)
            scrolled[y * Cols + x] = from >= top && from <= bottom ? a[from * Cols + x] : TPtyCell{};
    }
    const uint64_t scroll = down > 0 ? 4 + Digits(bottom + 1) + 1 + 1 : 4 + Digits(top + 1) + 1 + 2;
    return scroll + FloorBytes(scrolled, b, true);
}

bool Digit(uint32_t c) { return c >= '0' && c <= '9'; }

// The reader's whole-screen draw of its present state, and its bytes.
bool WholeDraw(TPtyProgram& p, TScreen& screen, uint64_t& bytes) {
    p.Resize(Cols, Rows - 1);
    if (!p.WaitQuiet(50, 5000)) return false;
    uint64_t before = p.BytesReceived();
    p.Resize(Cols, Rows);
    if (!p.WaitQuiet(50, 5000)) return false;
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
        for (int i = 0; i < Cols * Rows; ++i) {
            int y = i / Cols;
            bool ticking = (y == 0 || y == Rows - 1) && Digit(left[i].Char) && Digit(whole[i].Char);
            if (SameCell(left[i], whole[i]) || ticking) continue;
            if (++WrongCells <= 5)
                fprintf(stderr, "after %s: cell (%d, %d) shows U+%04X fg %d bg %d, whole draw U+%04X fg %d bg %d\n",
                        what, i % Cols, y, left[i].Char, left[i].PcFg(), left[i].PcBg(), whole[i].Char, whole[i].PcFg(),
                        whole[i].PcBg());
        }
        return true;
    }
};

// Moves of one key, each after the screen has settled; top is the cell
// where the top line's number stands. The twin, when checked, gets the key
// at the same time.
bool MoveMany(TPtyProgram& p, TKey key, TMoveFigures& f, int topX, int topY, TChecker* checker) {
    for (int i = 0; i < Moves; ++i) {
        int from = LineAt(p, topX, topY);
        const TScreen start = Snapshot(p);
        uint64_t before = p.BytesReceived();
        p.SendKey(key);
        if (checker) checker->Twin.SendKey(key);
        if (!p.WaitQuiet(50, 5000)) return false;
        if (checker && !checker->Twin.WaitQuiet(50, 5000)) return false;
        uint64_t n = p.BytesReceived() - before;
        f.Bytes += n;
        f.Max = std::max(f.Max, n);
        const bool line = key == TKey::Down || key == TKey::Up;
        f.Floor += line ? LineFloor(start, Snapshot(p), key == TKey::Down ? 1 : -1) : FloorBytes(start, Snapshot(p));
        f.Lines += std::labs(LineAt(p, topX, topY) - from);
        if (checker && !checker->Check(p, f.Name)) return false;
    }
    return true;
}

struct TRun {
    TMoveFigures Page{"PgDn"}, PageUp{"PgUp"}, Down{"Down"}, Up{"Up"};
    bool Run(TPtyProgram& p, int topX, int topY, TChecker* checker) {
        return MoveMany(p, TKey::PgDn, Page, topX, topY, checker) &&
               MoveMany(p, TKey::PgUp, PageUp, topX, topY, checker) &&
               MoveMany(p, TKey::Down, Down, topX, topY, checker) && MoveMany(p, TKey::Up, Up, topX, topY, checker);
    }
};

// A page move's floor is its changed cells; a line move's the scroll and
// its repairs on a terminal without margins (see LineFloor).
void PrintMoves(const char* who, const TRun& r, bool floors) {
    for (const TMoveFigures* f : {&r.Page, &r.PageUp, &r.Down, &r.Up}) {
        printf("%-6s %-4s %7.1f bytes a move (max %4llu), %5.1f a line moved", who, f->Name, f->Mean(),
               static_cast<unsigned long long>(f->Max), f->PerLine());
        if (floors) printf(", floor %7.1f", static_cast<double>(f->Floor) / Moves);
        printf("\n");
    }
}

// F9 or F8 until the chapter's first line stands and the screen is still.
bool ChapterMove(TPtyProgram& p, const std::string& key, int chapter, uint64_t& bytes) {
    uint64_t before = p.BytesReceived();
    p.Send(key);
    if (!p.WaitForText(LineHead(chapter, 1), 5000) || !p.WaitQuiet(100, 5000)) return false;
    bytes = p.BytesReceived() - before;
    return true;
}

// The reader started in dir and shown chapter 0.
bool StartReader(TPtyProgram& p, const std::string& reader, const fs::path& dir, const std::string& term) {
    return p.Start(reader, {}, {"TERM=" + term}, dir.string()) && p.WaitForText("CopyRight Notice", 15000) &&
           (p.SendKey(TKey::Enter), p.WaitForText("GLIMWORT.000", 5000)) && p.WaitQuiet(200, 5000);
}

bool Ratio(const char* what, double ours, double theirs, double goal) {
    bool met = theirs > 0 && ours > 0 && ours <= goal * theirs;
    printf("goal %-36s %6.3f (at most %.2f): %s\n", what, theirs > 0 ? ours / theirs : 0.0, goal,
           met ? "met" : "MISSED");
    return met;
}

int Fail(const char* what, TPtyProgram& p) {
    fprintf(stderr, "%s failed; the screen:\n%s", what, p.ScreenText().c_str());
    return 2;
}

// One line width under one terminal type: the reader and its twin, then
// less. 0 when every goal is met, 1 when one is missed, 2 on failure.
int Measure(const std::string& reader, const fs::path& dir, std::size_t width, bool utf8, const std::string& term) {
    printf("\n%d moves of each kind in %d lines of %zu %s, %dx%d pty, TERM=%s\n", Moves, Lines, width,
           utf8 ? "columns of UTF-8 Cyrillic and CJK" : "characters", Cols, Rows, term.c_str());
    TPtyProgram p(Cols, Rows), twin(Cols, Rows);
    TChecker checker{twin};
    TRun ours;
    struct TChapterMove {
        const char* Name;
        std::string Key;
        int Chapter;
        uint64_t Bytes = 0, Whole = 0;
    } chapterMoves[] = {{"F9 to chapter 1", Key::F(9), 1},
                        {"F9 to chapter 2 (closes 1)", Key::F(9), 2},
                        {"F8 to chapter 1 (closes 2)", Key::F(8), 1}};
    auto chapterMove = [&](TChapterMove& m) {
        uint64_t twinBytes = 0;
        if (!ChapterMove(p, m.Key, m.Chapter, m.Bytes) || !ChapterMove(twin, m.Key, m.Chapter, twinBytes) ||
            !checker.Check(p, m.Name))
            return false;
        m.Whole = checker.WholeBytes;
        return true;
    };
    if (!StartReader(p, reader, dir, term)) return Fail("starting the reader", p);
    if (!StartReader(twin, reader, dir, term)) return Fail("starting the twin reader", twin);
    if (!chapterMove(chapterMoves[0])) return Fail(chapterMoves[0].Name, p);
    if (!ours.Run(p, 1, 2, &checker)) return Fail("the moves", p);
    if (!chapterMove(chapterMoves[1])) return Fail(chapterMoves[1].Name, p);
    if (!chapterMove(chapterMoves[2])) return Fail(chapterMoves[2].Name, p);
    twin.Send(Key::Alt('x'));
    twin.WaitExit(3000);
    p.Send(Key::Alt('x'));
    p.WaitExit(3000);

    TPtyProgram l(Cols, Rows);
    TRun less;
    if (!l.Start("/usr/bin/less", {(dir / "text.txt").string()}, {"LESS", "LESSOPEN", "LESSCLOSE", "TERM=" + term}) ||
        !l.WaitForText("Line 00001", 10000) || !l.WaitQuiet(200, 5000) || !less.Run(l, 0, 0, nullptr))
        return Fail("less", l);
    l.Send("q");
    l.WaitExit(2000);

    PrintMoves("reader", ours, true);
    PrintMoves("less", less, false);
    for (const TChapterMove& m : chapterMoves)
        printf("reader %s: %llu bytes, whole draw %llu\n", m.Name, static_cast<unsigned long long>(m.Bytes),
               static_cast<unsigned long long>(m.Whole));
    printf("screens checked cell by cell: %ld, wrong cells: %ld\n", checker.Screens, checker.WrongCells);

    bool met = true;
    // Where the terminal scrolls a band of columns (xterm's margins) a line
    // move is measured against less; where it cannot, against its floor.
    if (term == "tmux-256color") {
        met &= Ratio("Down bytes / their floor", ours.Down.Bytes, ours.Down.Floor, 1.05);
        met &= Ratio("Up bytes / their floor", ours.Up.Bytes, ours.Up.Floor, 1.05);
        if (utf8) met &= Ratio("Down bytes / less's", ours.Down.Mean(), less.Down.Mean(), 1.3);
    } else {
        met &= Ratio("Down bytes / less's", ours.Down.Mean(), less.Down.Mean(), 1.0);
        met &= Ratio("Up bytes / less's", ours.Up.Mean(), less.Up.Mean(), 1.0);
    }
    met &= Ratio("PgDn bytes / their floor", ours.Page.Bytes, ours.Page.Floor, 1.03);
    met &= Ratio("PgUp bytes / their floor", ours.PageUp.Bytes, ours.PageUp.Floor, 1.03);
    for (const TChapterMove& m : chapterMoves)
        met &= Ratio((std::string(m.Name) + " / whole draw").c_str(), m.Bytes, m.Whole, 1.1);
    met &= checker.WrongCells == 0;
    return met ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv) {
    std::string reader = argc > 1 ? argv[1] : READER_PATH;
    if (access("/usr/bin/less", X_OK) != 0) {
        fprintf(stderr, "less is not installed: nothing to measure beside\n");
        return 2;
    }
    int result = 0;
    const struct {
        std::size_t Width;
        bool Utf8;
    } texts[] = {{60, false}, {78, false}, {78, true}};
    for (const auto& [width, utf8] : texts) {
        const fs::path dir = MakeScratchDir("redraw-bench-");
        if (dir.empty()) return 2;
        { std::ofstream(dir / "GLIMWORT.000", std::ios::binary) << "Title of the benchmark book\r\n"; }
        WriteText(dir / "GLIMWORT.001", 1, width, utf8, "\r\n", utf8);
        WriteText(dir / "GLIMWORT.002", 2, width, utf8, "\r\n", utf8);
        WriteText(dir / "text.txt", 1, width, utf8, "\n", false);
        for (const char* term : {"xterm-256color", "tmux-256color"}) {
            const int r = Measure(reader, dir, width, utf8, term);
            result = std::max(result, r);
            if (r == 2) break;
        }
        fs::remove_all(dir);
        if (result == 2) break;
    }
    printf("\ngoals: %s\n", result == 0 ? "met" : "MISSED");
    return result;
}

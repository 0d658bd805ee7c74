// The screen writer's bytes played into a terminal emulator: after every
// update the emulator must show exactly the cells asked for, whatever mix
// of scrolled bands, cursor moves and erased runs the writer chose.
#include "platform/terminal/screenwriter.h"

#include <gtest/gtest.h>
#include <vterm.h>   // before term.h, whose capability macros would clash with its names
#include <curses.h>
#include <term.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/cp437.h"

namespace {

constexpr int kCols = 80, kRows = 25;

// The terminal's name and its colours: xterm moves with hpa, vt100 has none.
class WriterInEmulator : public ::testing::TestWithParam<std::pair<const char*, int>> {
protected:
    void SetUp() override {
        int err = 0;
        ASSERT_EQ(setupterm(GetParam().first, -1, &err), OK) << "terminfo for " << GetParam().first;
        Writer.Setup(GetParam().second, true);
        Vt = vterm_new(kRows, kCols);
        vterm_set_utf8(Vt, 1);
        Screen = vterm_obtain_screen(Vt);
        vterm_screen_reset(Screen, 1);
        Cells.assign(kCols * kRows, TScreenCell{' ', 0x07});
    }
    void TearDown() override {
        if (Vt) vterm_free(Vt);
        del_curterm(cur_term);
    }

    // One update; false (with the first wrong cell) when the emulator does
    // not show the cells.
    ::testing::AssertionResult Show(const char* what) {
        std::string out;
        Writer.Update(Cells.data(), kCols, kRows, kCols, 0, 0, false, false, out);
        vterm_input_write(Vt, out.data(), out.size());
        vterm_screen_flush_damage(Screen);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kCols; ++x) {
                VTermScreenCell c{};
                vterm_screen_get_cell(Screen, VTermPos{y, x}, &c);
                const char32_t want = Cp437ToUnicode(Cells[y * kCols + x].Char);
                const char32_t got = c.chars[0] ? c.chars[0] : U' ';
                if (got != want)
                    return ::testing::AssertionFailure() << what << ": cell (" << x << ", " << y << ") shows U+"
                                                         << std::hex << static_cast<uint32_t>(got) << ", not U+"
                                                         << static_cast<uint32_t>(want);
            }
        return ::testing::AssertionSuccess();
    }

    TScreenCell& At(int x, int y) { return Cells[y * kCols + x]; }

    // A text window: a frame from row 1 to 23, text rows 2-22.
    void Window(int firstLine) {
        for (int y = 1; y <= 23; ++y) {
            At(0, y) = At(kCols - 1, y) = {0xBA, 0x1F};
            for (int x = 1; x < kCols - 1; ++x) {
                if (y == 1 || y == 23) At(x, y) = {0xCD, 0x1F};
                else At(x, y) = {static_cast<uint8_t>(TextChar(firstLine + y - 2, x)), 0x1E};
            }
        }
    }

    static char TextChar(int line, int x) {
        uint32_t h = static_cast<uint32_t>(line) * 2654435761u ^ static_cast<uint32_t>(x) * 40503u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return h % 7 == 0 ? ' ' : static_cast<char>('a' + h % 26);
    }

    TScreenWriter Writer;
    VTerm* Vt = nullptr;
    VTermScreen* Screen = nullptr;
    std::vector<TScreenCell> Cells;
};

// Line and page moves of a text window, then edits in the rows at the
// scrolled band's edges, where a line feed used as a cursor move would
// scroll the band.
TEST_P(WriterInEmulator, MovesAndEditsShowExactlyTheCells) {
    std::mt19937 rnd(7);
    Window(0);
    ASSERT_TRUE(Show("first draw"));
    int top = 0;
    const struct {
        int Lines;
        const char* What;
    } moves[] = {{1, "down"}, {1, "down"}, {-1, "up"}, {20, "page down"}, {20, "page down"}, {-20, "page up"},
                 {3, "three down"}, {-7, "seven up"}, {21, "a whole page"}};
    for (const auto& move : moves) {
        top += move.Lines;
        Window(top);
        ASSERT_TRUE(Show(move.What));
        // A cell changed at the band's last row and the row below it, and at
        // the first row and the one above it.
        At(10, 22) = {'#', 0x1E};
        At(11, 23) = {'#', 0x1F};
        At(40, 2) = {'#', 0x1E};
        At(41, 1) = {'#', 0x1F};
        ASSERT_TRUE(Show(move.What));
    }
    // Random edits of a few cells in neighbouring rows.
    std::uniform_int_distribution<int> col(0, kCols - 1), row(0, kRows - 2), ch('A', 'Z');
    for (int round = 0; round < 200; ++round) {
        if (round % 10 == 0) {
            top += round % 20 == 0 ? 1 : -1;
            Window(top);
        }
        const int y = row(rnd);
        At(col(rnd), y) = {static_cast<uint8_t>(ch(rnd)), 0x1E};
        At(col(rnd), y + 1) = {static_cast<uint8_t>(ch(rnd)), 0x1E};
        ASSERT_TRUE(Show("random edits"));
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, WriterInEmulator,
                         ::testing::Values(std::pair<const char*, int>{"xterm-256color", 256},
                                           std::pair<const char*, int>{"vt100", 0}));

}  // namespace

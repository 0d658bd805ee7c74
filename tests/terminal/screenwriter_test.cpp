// SPDX-License-Identifier: MIT
// The screen writer's bytes played into a terminal emulator: after every
// update the emulator must show exactly the cells asked for (character,
// colours, bold, underline, reverse) and the cursor where it was put,
// whatever mix of scrolled bands, margins, cursor moves and erased runs the
// writer chose, in UTF-8 and through a terminal's line-drawing set.
#include "platform/terminal/screenwriter.h"

#include <gtest/gtest.h>
#include "platform/text/unicode.h"   // before term.h too
#include "platform/tv/system/drawbuf.h"
#include <vterm.h>   // before term.h, whose capability macros would clash with its names
#include <curses.h>
#include <term.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/colormap.h"
#include "platform/text/cp437.h"

namespace {

constexpr int Cols = 80, Rows = 25;

// What the emulator shows for a code page 437 byte sent without UTF-8:
// the line-drawing set's glyph for the frames, else the ASCII form.
char32_t ShownWithoutUtf8(uint8_t c) {
    switch (c) {
    case 0xBA:
    case 0xB3: return U'\u2502';
    case 0xCD:
    case 0xC4: return U'\u2500';
    case 0xB1: return U'\u2592';
    default: return static_cast<char32_t>(c >= 0x20 && c < 0x7F ? c : Cp437ToAscii(c));
    }
}

std::string Hex(uint32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", n);
    return text;
}

struct TTerminal {
    const char* Name;
    int Colors;
    bool Utf8;
};

// xterm scrolls within margins and erases in colour, tmux does neither,
// vt100 has no colours, no hpa and draws lines through its graphics set.
class WriterInEmulator : public ::testing::TestWithParam<TTerminal> {
protected:
    void SetUp() override {
        int err = 0;
        ASSERT_EQ(setupterm(GetParam().Name, -1, &err), OK) << "terminfo for " << GetParam().Name;
        if (!GetParam().Utf8) std::setlocale(LC_CTYPE, "C");
        Writer.Setup(GetParam().Colors, GetParam().Utf8);
        Vt = vterm_new(Rows, Cols);
        vterm_set_utf8(Vt, GetParam().Utf8 ? 1 : 0);
        Screen = vterm_obtain_screen(Vt);
        vterm_screen_reset(Screen, 1);
        // What the driver sends when it takes the screen: the line-drawing
        // set made ready where the terminal needs that.
        const char* enacs = tigetstr("enacs");
        if (enacs && enacs != reinterpret_cast<char*>(-1)) vterm_input_write(Vt, enacs, std::strlen(enacs));
        Cells.assign(Cols * Rows, TScreenCell{' ', 0x07});
    }
    void TearDown() override {
        if (Vt) vterm_free(Vt);
        del_curterm(cur_term);
    }

    // Whether the emulator's cell shows the colour: an ANSI number, or -1 for
    // the terminal's own.
    static bool SameColor(const VTermColor& c, int want, bool fg) {
        if (want < 0) return fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
        return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == want;
    }

    // One update with the cursor shown at (cursorX, cursorY); false (with
    // the first wrong cell) when the emulator does not show the cells.
    ::testing::AssertionResult Show(const char* what, int cursorX = 0, int cursorY = 0) {
        std::string out;
        Writer.Update(Cells.data(), Cols, Rows, Cols, cursorX, cursorY, true, false, out);
        if (!GetParam().Utf8)
            for (unsigned char b : out)
                if (b >= 0x80) return ::testing::AssertionFailure() << what << ": byte " << int(b) << " sent";
        vterm_input_write(Vt, out.data(), out.size());
        vterm_screen_flush_damage(Screen);
        for (int y = 0; y < Rows; ++y)
            for (int x = 0; x < Cols; ++x) {
                VTermScreenCell c{};
                vterm_screen_get_cell(Screen, VTermPos{y, x}, &c);
                const TScreenCell& cell = Cells[y * Cols + x];
                const std::u32string want = Expected(x, y);
                // An empty cell shows a blank; the second cell of a double-width character nothing.
                std::u32string got(c.chars[0] || want.empty() ? 0 : 1, U' ');
                for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] && !want.empty(); ++i)
                    got.push_back(c.chars[i]);
                const TTermStyle style = MapAttribute(cell.Attr, GetParam().Colors);
                const bool sameStyle = bool(c.attrs.bold) == bool(style.Style & tsBold) &&
                                       bool(c.attrs.underline) == bool(style.Style & tsUnderline) &&
                                       bool(c.attrs.reverse) == bool(style.Style & tsReverse) &&
                                       SameColor(c.fg, style.Fg, true) && SameColor(c.bg, style.Bg, false);
                // The emulator keeps no attributes of its own in a double-width character's second cell.
                if (got != want || (!sameStyle && !want.empty()))
                    return ::testing::AssertionFailure()
                           << what << ": cell (" << x << ", " << y << ") shows " << Hex(got[0]) << " bold "
                           << c.attrs.bold << " underline " << c.attrs.underline << " reverse " << c.attrs.reverse
                           << ", not " << Hex(want.empty() ? 0 : want[0]) << " in attribute " << Hex(cell.Attr);
            }
        VTermPos cursor{};
        vterm_state_get_cursorpos(vterm_obtain_state(Vt), &cursor);
        if (cursor.col != cursorX || cursor.row != cursorY)
            return ::testing::AssertionFailure() << what << ": cursor at (" << cursor.col << ", " << cursor.row
                                                 << "), not (" << cursorX << ", " << cursorY << ")";
        return ::testing::AssertionSuccess();
    }

    TScreenCell& At(int x, int y) { return Cells[y * Cols + x]; }

    // What the emulator should show in a cell: its characters, nothing for
    // the second cell of a double-width one, a blank for half of one.
    std::u32string Expected(int x, int y) {
        const TScreenCell& cell = At(x, y);
        const bool utf8 = GetParam().Utf8;
        const bool pairs = x + 1 < Cols && cell.Wide == cwLead && At(x + 1, y).Wide == cwTrail;
        if (cell.Wide == cwTrail)
            return x > 0 && At(x - 1, y).Wide == cwLead && utf8 ? std::u32string() : std::u32string(U" ");
        if (cell.Wide == cwLead && !pairs) return U" ";
        if (!cell.IsText()) return std::u32string(1, utf8 ? Cp437ToUnicode(cell.Char) : ShownWithoutUtf8(cell.Char));
        const std::u32string text = utext::ToUtf32(cell.TextBytes());
        if (utf8) return text;
        const char ascii = utext::AsciiForm(text[0]);
        return std::u32string(1, ascii ? static_cast<char32_t>(ascii) : U'?');
    }

    // Text drawn into row y from column x as the framework draws it.
    void Put(int x, int y, std::string_view utf8, uint8_t attr) {
        TDrawBuffer b;
        const int n = b.MoveUtf8(0, utf8, attr, 0, Cols - x);
        std::copy(b.Data, b.Data + n, &At(x, y));
        MendWideEdges(&At(0, y), Cols, x, x + n);
    }

    // A text window: a frame from row 1 to 23, text rows 2-22 of lines of
    // 60 characters, the scroll bar in the right frame's column with its
    // arrows and a thumb that follows the first line, a bright menu bar
    // with a reverse item above and an underlined hint below.
    void Window(int firstLine) {
        for (int x = 0; x < Cols; ++x) {
            At(x, 0) = {static_cast<uint8_t>(x < 6 ? "  File"[x] : ' '), static_cast<uint8_t>(x < 6 ? 0x70 : 0x7F)};
            At(x, 24) = {static_cast<uint8_t>(x > 2 && x < 7 ? 'h' : ' '), 0x01};
        }
        const int thumb = 3 + (firstLine / 4) % 18;
        for (int y = 1; y <= 23; ++y) {
            At(0, y) = {0xBA, 0x1F};
            At(Cols - 1, y) = y == 1 || y == 23 ? TScreenCell{0xBA, 0x1F}
                              : y == 2          ? TScreenCell{0x1E, 0x31}
                              : y == 22         ? TScreenCell{0x1F, 0x31}
                                                : TScreenCell{static_cast<uint8_t>(y == thumb ? 0xFE : 0xB1), 0x31};
            for (int x = 1; x < Cols - 1; ++x) {
                if (y == 1 || y == 23) At(x, y) = {0xCD, 0x1F};
                else At(x, y) = {static_cast<uint8_t>(x <= 60 ? TextChar(firstLine + y - 2, x) : ' '), 0x1E};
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
    } moves[] = {{1, "down"},      {1, "down"},       {-1, "up"},       {20, "page down"},   {20, "page down"},
                 {-20, "page up"}, {3, "three down"}, {-7, "seven up"}, {21, "a whole page"}};
    for (const auto& move : moves) {
        top += move.Lines;
        Window(top);
        ASSERT_TRUE(Show(move.What, 5, 23));
        // A cell changed at the band's last row and the row below it, and at
        // the first row and the one above it.
        At(10, 22) = {'#', 0x1E};
        At(11, 23) = {'#', 0x1F};
        At(40, 2) = {'#', 0x1E};
        At(41, 1) = {'#', 0x1F};
        ASSERT_TRUE(Show(move.What, 79, 2));
    }
    // Random edits of a few cells in neighbouring rows, in attributes that
    // take colours, bold, underline and reverse away and back; blanks too.
    const uint8_t attrs[] = {0x1E, 0x70, 0x0F, 0x01, 0x7F, 0x31, 0x07, 0x4E};
    std::uniform_int_distribution<int> col(0, Cols - 1), row(0, Rows - 2), ch('@', 'Z'), attr(0, 7);
    auto randomChar = [&] {
        const int c = ch(rnd);
        return static_cast<uint8_t>(c == '@' ? ' ' : c);
    };
    for (int round = 0; round < 200; ++round) {
        if (round % 10 == 0) {
            top += round % 20 == 0 ? 1 : -1;
            Window(top);
        }
        const int y = row(rnd);
        At(col(rnd), y) = {randomChar(), attrs[attr(rnd)]};
        At(col(rnd), y + 1) = {randomChar(), attrs[attr(rnd)]};
        ASSERT_TRUE(Show("random edits", round % Cols, round % Rows));
    }
}

// A figure's digit that changes where the last update ended (a position
// in the frame, the cursor hidden) is written first, a backspace from the
// digit before it, in the colour already set: no address, no attribute.
TEST_P(WriterInEmulator, ADigitBesideTheCursorIsABackspaceAway) {
    if (std::string(GetParam().Name) != "xterm-256color" || !GetParam().Utf8) GTEST_SKIP() << "one terminal suffices";
    std::string out;
    const auto update = [&] {
        out.clear();
        Writer.Update(Cells.data(), Cols, Rows, Cols, 0, 0, false, false, out);
        vterm_input_write(Vt, out.data(), out.size());
    };
    Window(0);
    update();
    At(70, 23) = {'4', 0x1F};
    At(71, 23) = {'1', 0x1F};
    update();
    At(71, 23) = {'2', 0x1F};
    update();
    EXPECT_EQ(out, "\b2");
    // With a line move in the same update, the digit still goes first.
    Window(1);
    At(70, 23) = {'4', 0x1F};
    At(71, 23) = {'3', 0x1F};
    update();
    EXPECT_EQ(out.substr(0, 2), "\b3");
    ASSERT_TRUE(Show("after the move", 0, 0));
}

// Rows of Cyrillic, Greek, letters with combining marks and CJK text in a
// window that moves, then random edits that cut double-width characters in
// half, write them over narrow ones and over each other, in every column.
TEST_P(WriterInEmulator, DoubleWidthAndCombiningCharactersKeepTheirColumns) {
    const std::string_view texts[] = {"Глава 1: Слово и дело",      "Ελληνικά κείμενα",       "Zażółć gęślą jaźń",
                                      "e\u0301le\u0300ve n\u0303o", "中文的字和日本語のかな", "﻿ab\u200bc\x7f\x01"};
    auto window = [&](int top) {
        Window(top);
        for (int y = 2; y <= 22; ++y) Put(1 + (top + y) % 3, y, texts[(top + y) % 6], 0x1E);
    };
    window(0);
    ASSERT_TRUE(Show("first draw"));
    for (const int top : {1, 2, 22, 21, 5}) {
        window(top);
        ASSERT_TRUE(Show("a move", 3, 4));
    }
    std::mt19937 rnd(11);
    const std::string_view pieces[] = {"x", "字", "日本", "é", "ß", " ", "ё\u0308"};
    std::uniform_int_distribution<int> col(0, Cols - 1), row(0, Rows - 2), piece(0, 6), attr(0, 1);
    for (int round = 0; round < 300; ++round) {
        if (round % 25 == 0) window(round / 25);
        const int y = row(rnd);
        Put(col(rnd), y, pieces[piece(rnd)], attr(rnd) ? 0x1E : 0x70);
        // A bare half now and then, as a view cut by a clip could leave it.
        if (round % 7 == 0)
            At(col(rnd), y + 1) = TScreenCell{' ', 0x1E, static_cast<uint8_t>(round % 2 ? cwLead : cwTrail)};
        ASSERT_TRUE(Show("random edits", round % Cols, round % Rows));
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, WriterInEmulator,
                         ::testing::Values(TTerminal{"xterm-256color", 256, true},
                                           TTerminal{"tmux-256color", 256, true}, TTerminal{"xterm", 8, true},
                                           TTerminal{"vt100", 0, true}, TTerminal{"vt100", 0, false},
                                           TTerminal{"xterm-256color", 256, false}));

}   // namespace

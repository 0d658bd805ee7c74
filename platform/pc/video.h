// SPDX-License-Identifier: MIT
// The text screen as video memory: a buffer of cells (a character and a
// PC attribute each), rows of ScreenWidth cells. The framework draws into
// it, the title pictures write into it directly, and the terminal driver
// sends the cells that changed to the terminal.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

// How a cell takes part in a double-width character.
enum : uint8_t { cwSingle = 0, cwLead = 1, cwTrail = 2 };

// A cell. Code page 437 text, the PC's own, is Char alone. A character
// code page 437 lacks, or one with combining marks, is Text: its UTF-8
// bytes, zero-padded (as many marks as fit), with Char '?'. A double-width
// character stands in its cwLead cell; the cwTrail cell after it holds
// nothing of its own (Char ' ', the same attribute).
struct TScreenCell {
    uint8_t Char = ' ';
    uint8_t Attr = 0x07;
    uint8_t Wide = cwSingle;
    char Text[9] = {};
    bool IsText() const { return Text[0] != 0; }
    std::string_view TextBytes() const {
        std::size_t n = 0;
        while (n < sizeof Text && Text[n]) ++n;
        return std::string_view(Text, n);
    }
    // Whole: the screen writer compares cells in its inner loops.
    friend bool operator==(const TScreenCell& a, const TScreenCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};
static_assert(sizeof(TScreenCell) == 12, "a cell is its bytes, no padding");

// After cells from..to-1 of a row of size cells were written, the
// double-width characters cut at either edge become blanks, so that no
// half of one is left.
void MendWideEdges(TScreenCell* row, int size, int from, int to);

namespace pc {

int ScreenWidth();
int ScreenHeight();
TScreenCell* VideoMemory();   // ScreenWidth() * ScreenHeight() cells
TScreenCell& CellAt(int x, int y);   // x, y within the screen
void SetScreenSize(int width, int height);   // clears to 07h blanks

// BIOS video mode: 7 on a monochrome screen, else 3. Set by the driver.
uint8_t VideoMode();
void SetVideoMode(uint8_t mode);
// Colours the terminal offers (0 for none); the EGA/VGA probes answer
// from it (at least 16).
int ColorCount();
void SetColorCount(int colors);
// The user asks that no colour be sent (NO_COLOR set and not empty): the
// driver sends none and the program draws in black and white.
bool NoColorWanted();

// Text output through the BIOS cursor, as the title pictures use it:
// each character goes into video memory at the cursor with the current
// attribute, the cursor wraps from the last column to the next row and
// stops after the last cell without scrolling.
void SetTextAttr(uint8_t attr);
uint8_t TextAttr();
void GotoXY(int x, int y);   // from 0
int WhereX();
int WhereY();
void WriteDirect(const char* chars, int count);
void ClearScreen(uint8_t attr);   // cursor to the top left

// Sends video memory to the terminal now (the driver registers how).
using FlushHook = void (*)();
void SetFlushHook(FlushHook hook);
void FlushScreen();
// A flush put off, for a notice put up before work that may be long:
// FlushScreenAfter asks for one once ms have passed, FlushScreenIfDue (called
// from the work as it goes) makes it when that time has come, and any flush
// before then drops it (DropPendingFlush). Work that ends sooner shows no
// frame in between: the screen goes at once from before to after.
void FlushScreenAfter(int ms);
void FlushScreenIfDue();
void DropPendingFlush();

}   // namespace pc

// SPDX-License-Identifier: MIT
// Video memory and the BIOS text cursor.
//
// Before the driver sizes it, the screen is 80 by 25 in mode 3 with 16
// colours. A resize clears every cell to a 07h blank and puts the cursor at
// the top left. CellAt outside the screen gives a scratch cell that is
// cleared on every such call, so stray writes land nowhere and never crash.
// Past the last cell WhereX() is 0 and WhereY() is ScreenHeight(): the
// screen never scrolls and further writes are dropped.
#include "platform/pc/video.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace pc {
namespace {

constexpr TScreenCell Blank{' ', 0x07};

struct TVideoState {
    int Width = 80;
    int Height = 25;
    std::vector<TScreenCell> Cells = std::vector<TScreenCell>(80 * 25, Blank);
    uint8_t Mode = 3;
    int Colors = 16;
    uint8_t Attr = 0x07;
    int CursorX = 0;
    int CursorY = 0;
    FlushHook Flush = nullptr;
    bool FlushPending = false;
    std::chrono::steady_clock::time_point FlushDue;
};

TVideoState& State() {
    static TVideoState state;
    return state;
}

}   // namespace

int ScreenWidth() { return State().Width; }
int ScreenHeight() { return State().Height; }
TScreenCell* VideoMemory() { return State().Cells.data(); }

TScreenCell& CellAt(int x, int y) {
    TVideoState& s = State();
    if (x < 0 || y < 0 || x >= s.Width || y >= s.Height) {
        static TScreenCell scratch;
        scratch = Blank;
        return scratch;
    }
    return s.Cells[static_cast<std::size_t>(y) * s.Width + x];
}

void SetScreenSize(int width, int height) {
    TVideoState& s = State();
    s.Width = std::max(width, 1);
    s.Height = std::max(height, 1);
    s.Cells.assign(static_cast<std::size_t>(s.Width) * s.Height, Blank);
    s.CursorX = 0;
    s.CursorY = 0;
}

uint8_t VideoMode() { return State().Mode; }
void SetVideoMode(uint8_t mode) { State().Mode = mode; }
int ColorCount() { return State().Colors; }
bool NoColorWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value && *value;
}
void SetColorCount(int colors) { State().Colors = std::max(colors, 0); }

void SetTextAttr(uint8_t attr) { State().Attr = attr; }
uint8_t TextAttr() { return State().Attr; }

void GotoXY(int x, int y) {
    TVideoState& s = State();
    s.CursorX = std::clamp(x, 0, s.Width - 1);
    s.CursorY = std::clamp(y, 0, s.Height - 1);
}

int WhereX() { return State().CursorX; }
int WhereY() { return State().CursorY; }

void WriteDirect(const char* chars, int count) {
    TVideoState& s = State();
    for (int i = 0; i < count && s.CursorY < s.Height; ++i) {
        TScreenCell* row = &s.Cells[static_cast<std::size_t>(s.CursorY) * s.Width];
        row[s.CursorX] = TScreenCell{static_cast<uint8_t>(chars[i]), s.Attr};
        MendWideEdges(row, s.Width, s.CursorX, s.CursorX + 1);
        if (++s.CursorX == s.Width) {
            s.CursorX = 0;
            ++s.CursorY;
        }
    }
}

void ClearScreen(uint8_t attr) {
    TVideoState& s = State();
    std::fill(s.Cells.begin(), s.Cells.end(), TScreenCell{' ', attr});
    s.CursorX = 0;
    s.CursorY = 0;
}

void SetFlushHook(FlushHook hook) { State().Flush = hook; }

void FlushScreen() {
    DropPendingFlush();
    if (FlushHook hook = State().Flush) hook();
}

void FlushScreenAfter(int ms) {
    State().FlushPending = true;
    State().FlushDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

void FlushScreenIfDue() {
    if (State().FlushPending && std::chrono::steady_clock::now() >= State().FlushDue) FlushScreen();
}

void DropPendingFlush() { State().FlushPending = false; }

}   // namespace pc

void MendWideEdges(TScreenCell* row, int size, int from, int to) {
    auto blank = [](TScreenCell& c) { c = TScreenCell{' ', c.Attr}; };
    if (from > 0 && from < size && row[from - 1].Wide == cwLead && row[from].Wide != cwTrail) blank(row[from - 1]);
    if (from >= 0 && from < size && row[from].Wide == cwTrail && (from == 0 || row[from - 1].Wide != cwLead))
        blank(row[from]);
    if (to > 0 && to <= size && row[to - 1].Wide == cwLead && (to == size || row[to].Wide != cwTrail))
        blank(row[to - 1]);
    if (to > 0 && to < size && row[to].Wide == cwTrail && row[to - 1].Wide != cwLead) blank(row[to]);
}

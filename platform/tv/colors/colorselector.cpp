// SPDX-License-Identifier: MIT
#include "platform/tv/colors/colorselector.h"
#include "platform/tv/group.h"

namespace {
// Draws a grid of colour cells numbered row by row from 0 and keeps the chosen number in Color.
// Mouse and keys go through Choose, which redraws and informs the owner. A cmColorSet broadcast
// sets Color without calling Choose, so an incoming colour is not echoed back as a new choice.
const char cell = '\xDB';
}

TColorSelector::TColorSelector(const TRect& bounds, TColorSel selType) : TView(bounds), SelType(selType) {
    Options |= ofSelectable | ofFirstClick;
    State |= sfCursorVis;
    EventMask |= evBroadcast;
}

// The blanks beside the cells take the dialog's static-text colour.
TPalette& TColorSelector::GetPalette() const {
    static TPalette palette(std::string_view("\x06", 1));
    return palette;
}

void TColorSelector::Draw() {
    const uint8_t blank = GetColor(1) & 0xFF;
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', blank, Size.X);
        for (int x = 0; x < cellsPerRow; ++x) {
            const int c = y * cellsPerRow + x;
            if (c >= Count()) break;
            // Set cell by cell: the buffer's forms take attribute 0 as "keep".
            for (int i = 0; i < cellWidth; ++i)
                b.Data[x * cellWidth + i] = TScreenCell{static_cast<uint8_t>(cell), static_cast<uint8_t>(c)};
            // A black cell is black on black: its marker needs a lighter ground.
            if (c == Color)
                b.Data[x * cellWidth + 1] =
                    TScreenCell{static_cast<uint8_t>(marker), static_cast<uint8_t>(c == 0 ? 0x70 : c)};
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    // The cursor sits on the marker: colour 6 is column 2 of row 1, so X is 2 * 3 + 1 = 7.
    SetCursor((Color % cellsPerRow) * cellWidth + 1, Color / cellsPerRow);
}

int TColorSelector::ColorAt(TPoint local) const {
    // Negative positions are refused before dividing, as -1 / 3 truncates to 0 and would hit the
    // first column.
    if (local.X < 0 || local.Y < 0 || local.X >= cellsPerRow * cellWidth) return -1;
    const int c = local.Y * cellsPerRow + local.X / cellWidth;
    return c < Count() ? c : -1;
}

void TColorSelector::Choose(int color) {
    Color = static_cast<uint8_t>(color);
    DrawView();
    Message(Owner, evBroadcast, SelType == csForeground ? cmColorForegroundChanged : cmColorBackgroundChanged, &Color);
}

void TColorSelector::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const int n = Count();
    switch (event.What) {
    case evMouseDown:
        do {
            const int c = ColorAt(MakeLocal(event.Where));
            // A drag reports many positions inside one cell; only a change of cell is broadcast.
            if (c >= 0 && c != Color) Choose(c);
        } while (MouseEvent(event, evMouseMove));
        ClearEvent(event);
        break;
    case evKeyDown:
        if (!GetState(sfFocused)) break;
        switch (event.KeyCode) {
        // Adding n first keeps the dividend from going negative: with 16 colours, Left from 0
        // gives 15 and Up from 1 gives 13.
        case kbLeft: Choose((Color + n - 1) % n); break;
        case kbRight: Choose((Color + 1) % n); break;
        case kbUp: Choose((Color + n - cellsPerRow) % n); break;
        case kbDown: Choose((Color + cellsPerRow) % n); break;
        // Other keys leave here uncleared, so other views can still use them.
        default: return;
        }
        ClearEvent(event);
        break;
    case evBroadcast:
        if (event.Command == cmColorSet) {
            const uint8_t attr = *static_cast<const uint8_t*>(event.InfoPtr);
            // Attribute 1Eh gives foreground 14 or background 1. The mask 07h drops bit 7, keeping
            // the background within its eight cells.
            Color = SelType == csForeground ? (attr & 0x0F) : ((attr >> 4) & 0x07);
            DrawView();
        }
        break;
    }
}

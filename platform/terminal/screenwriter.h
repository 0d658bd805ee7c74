// SPDX-License-Identifier: MIT
// The output side of the terminal driver: the bytes that take the terminal
// from what it shows to what video memory holds, as few as terminfo allows.
//
// The writer keeps its own picture of the terminal's cells, attributes,
// cursor and scroll region. An update
//  - scrolls a band of rows with the terminal's scroll region (csr with
//    ind/indn or ri/rin) when its rows only moved, so a one-line move of a
//    text costs about one new line. Where the terminal has left and right
//    margins (smglr, cleared again at once with mgc), only the columns that
//    moved are scrolled, so a window's frame and scroll bar stay where they
//    stand. With bce the rows that come in are blank in the attribute the
//    scroll was made in, which is the most common blank of those rows;
//  - then writes each changed cell, the cursor's own row first where the
//    scroll leaves it alone, reaching each by the shortest of cup, hpa,
//    vpa, cuf, cub1, cr, cud1, the wrap at a row's end or rewriting the
//    unchanged cells between; runs of blanks, and the trailing blanks of a
//    row, go out as ech/el where the terminal erases in the current
//    background (bce) or the blank is in the terminal's own colours;
//  - sends an attribute only where it changes, and resets (sgr0) only where
//    an attribute must be taken away;
//  - ends with the cursor where the program wants it, shown or hidden.
// Nothing is sent for cells that already show what they should; the caller
// writes the whole update at once.
//
// Characters beyond code page 437 go out as sentcells.h says: a
// double-width character only where both its cells are its own, so every
// column stays where video memory has it.
//
// Choices: the scroll region stays set between updates while it is the
// same (Reset gives the full screen back, with the normal attribute, the
// character set and the cursor shown, before the terminal is given back).
// After the last column of a row is written, a terminal with xenl holds
// the cursor there until the next glyph wraps it; from there only moves
// that set the column (cup, hpa, cr) are used, since terminals differ in
// what a vertical or relative move does in that state. A terminal that
// wraps at the last column at once (am without xenl) gets no scrolling,
// and its bottom right cell is never written, since writing it would
// scroll the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/video.h"
#include "platform/terminal/colormap.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/sentcells.h"

class TScreenWriter {
public:
    // Reads the terminal's capabilities from the terminfo entry in use.
    // colors: those the screen is drawn in (0: bold, underline and reverse
    // only). utf8: glyphs go out as UTF-8, else as glyphs.h says.
    void Setup(int colors, bool utf8);
    // What the terminal shows is unknown (start, resize, back from a shell):
    // the next update clears it and writes every cell.
    void Invalidate();
    // Appends to out the bytes that make the terminal show cells (a width x
    // height picture, stride cells a row) and the cursor.
    void Update(const TScreenCell* cells, int width, int height, int stride, int cursorX, int cursorY,
                bool cursorVisible, bool cursorBlock, std::string& out);
    // Appends the bytes that give the terminal its full scroll region, the
    // normal attribute and the normal cursor back.
    void Reset(std::string& out);

private:
    struct TShown {
        TScreenCell Cell{0, 0};
        bool Known = false;
        bool Is(const TScreenCell& c) const { return Known && Cell == c; }
    };
    struct TBand {
        int Top = 0, Bottom = 0, Lines = 0, Left = 0, Right = 0;
    };
    void ClearScreen();
    TBand FindBand() const;
    void Margins(TBand& band) const;
    void Scroll(const TBand& band);
    void WriteRow(int y);
    void PutGlyph(const TScreenCell& c);
    std::string_view Bytes(const TScreenCell& c) const;
    bool IsLineDrawing(const TScreenCell& c) const { return !c.IsText() && Glyphs[c.Char].LineDrawing; }
    bool Straddles(const TBand& band) const;
    void MoveTo(int x, int y, const TScreenCell* row, bool forGlyph);
    void SetStyle(uint8_t attr);
    void ResetStyle();
    void SetRegion(int top, int bottom);
    int RowCost(int targetRow, int shownRow) const;
    bool Erasable(const TScreenCell& c) const;
    const TScreenCell& Target(int x, int y) const { return Cells[static_cast<std::size_t>(y) * Stride + x]; }
    TShown& Shown(int x, int y) { return Screen[static_cast<std::size_t>(y) * Width + x]; }
    const TShown& Shown(int x, int y) const { return Screen[static_cast<std::size_t>(y) * Width + x]; }

    // Capabilities (empty: the terminal lacks it).
    std::string Cup, Hpa, Vpa, Cuf, Cuf1, Cub1, Cud1, Cr, Csr, Ind, Indn, Ri, Rin, Sgr0, Bold, Smul, Rev, Setaf, Setab,
        El, Ech, Clear, Civis, Cnorm, Cvvis, Smglr, Mgc, Smacs, Rmacs;
    bool AutoWrap = false, WrapGlitch = false, BackColorErase = false, MoveInStandout = false;
    bool Sgr0EndsLineDrawing = false, UsesLineDrawing = false;
    int Colors = 0;
    TGlyph Glyphs[256];
    TSentCells Sent;   // the update's cells as they go out

    // The picture of the terminal.
    std::vector<TShown> Screen;
    int Width = 0, Height = 0;
    bool Valid = false;
    int CurX = 0, CurY = 0;   // CurX == Width: held after the row's last cell (xenl)
    bool CurKnown = false;
    int WrapRow = -1;   // the row whose last cell was just written: the next glyph goes to the next row
    TTermStyle Style;
    bool StyleKnown = false;
    int StyleAttr = -1;   // the attribute Style was set for; -1 none
    int LineDrawing = -1;   // the line-drawing set: 0 off, 1 on, -1 unknown
    int RegionTop = -1, RegionBottom = -1;   // -1: unknown
    int CursorShown = -1;   // 0 hidden, 1 normal, 2 block; -1 unknown

    // The update under way.
    const TScreenCell* Cells = nullptr;
    int Stride = 0;
    std::string* Out = nullptr;
};

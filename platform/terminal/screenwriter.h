// The output side of the terminal driver: the bytes that take the terminal
// from what it shows to what video memory holds, as few as terminfo allows.
//
// The writer keeps its own picture of the terminal's cells, attributes,
// cursor and scroll region. An update
//  - scrolls a band of rows with the terminal's scroll region (csr with
//    ind/indn or ri/rin) when its rows only moved, so a one-line move of a
//    text costs about one new line; the rows that come in are written whole;
//  - then writes each changed cell, reaching it by the shortest of cup,
//    hpa, vpa, cuf, cr, cud1, the wrap at a row's end or rewriting the
//    unchanged cells between; runs of blanks go out as ech/el where the
//    terminal erases in the current background (bce);
//  - sends an attribute only where it changes, and resets (sgr0) only where
//    an attribute must be taken away;
//  - ends with the cursor where the program wants it, shown or hidden.
// Nothing is sent for cells that already show what they should; the caller
// writes the whole update at once.
//
// Choices: the scroll region may stay set between updates (Reset gives the
// full screen back, with the normal attribute and the cursor shown, before
// the terminal is given back). A terminal that wraps at the last column at
// once (am without xenl) gets no scrolling, and its bottom right cell is
// never written, since writing it would scroll the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/video.h"
#include "platform/terminal/colormap.h"

class TScreenWriter {
public:
    // Reads the terminal's capabilities from the terminfo entry in use.
    // utf8: glyphs go out as UTF-8, else through the locale's multibyte form.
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
        uint8_t Char = 0, Attr = 0;
        bool Known = false;
    };
    void ClearScreen();
    void ScrollBand();
    void Scroll(int top, int bottom, int count);
    void WriteRow(int y);
    void MoveTo(int x, int y, const TScreenCell* row, bool forGlyph);
    void SetStyle(const TTermStyle& want);
    void ResetStyle();
    void SetRegion(int top, int bottom);
    int RowCost(int targetRow, int shownRow) const;
    bool Blank(const TScreenCell& c) const;
    const TScreenCell& Target(int x, int y) const { return Cells[static_cast<std::size_t>(y) * Stride + x]; }
    TShown& Shown(int x, int y) { return Screen[static_cast<std::size_t>(y) * Width + x]; }
    const TShown& Shown(int x, int y) const { return Screen[static_cast<std::size_t>(y) * Width + x]; }

    // Capabilities (empty: the terminal lacks it).
    std::string Cup, Hpa, Vpa, Cuf, Cuf1, Cud1, Cr, Csr, Ind, Indn, Ri, Rin, Sgr0, Bold, Smul, Rev, Setaf, Setab, El,
        Ech, Clear, Civis, Cnorm, Cvvis;
    bool AutoWrap = false, WrapGlitch = false, BackColorErase = false, MoveInStandout = false;
    int Colors = 0;
    std::string Glyphs[256];

    // The picture of the terminal.
    std::vector<TShown> Screen;
    int Width = 0, Height = 0;
    bool Valid = false;
    int CurX = 0, CurY = 0;
    bool CurKnown = false;
    int WrapRow = -1;   // the row whose last cell was just written: the next glyph goes to the next row
    TTermStyle Style;
    bool StyleKnown = false;
    int RegionTop = -1, RegionBottom = -1;   // -1: unknown
    int CursorShown = -1;                    // 0 hidden, 1 normal, 2 block; -1 unknown

    // The update under way.
    const TScreenCell* Cells = nullptr;
    int Stride = 0;
    std::string* Out = nullptr;
};

// SPDX-License-Identifier: MIT
#include "platform/terminal/screenwriter.h"

#include <algorithm>
#include <climits>

#include <term.h>

#include "platform/terminal/terminfo.h"

namespace {

std::string Cap(const char* name) { return TerminfoString(name); }

bool Flag(const char* name) { return tigetflag(name) > 0; }

std::string Parm(const std::string& cap, int a, int b = 0) { return TerminfoParm(cap, a, b); }

// "ESC [ params m": such attribute strings can be sent as one.
bool PlainSgr(const std::string& s) {
    if (s.size() < 4 || s[0] != '\033' || s[1] != '[' || s.back() != 'm') return false;
    return std::all_of(s.begin() + 2, s.end() - 1, [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

bool Blank(const TScreenCell& c) { return !c.IsText() && c.Wide == cwSingle && (c.Char == ' ' || c.Char == 0); }

}   // namespace

void TScreenWriter::Setup(int colors, bool utf8) {
    Colors = colors;
    Cup = Cap("cup");
    Hpa = Cap("hpa");
    Vpa = Cap("vpa");
    Cuf = Cap("cuf");
    Cuf1 = Cap("cuf1");
    Cub1 = Cap("cub1");
    Cud1 = Cap("cud1");
    Cr = Cap("cr");
    Csr = Cap("csr");
    Ind = Cap("ind");
    Indn = Cap("indn");
    Ri = Cap("ri");
    Rin = Cap("rin");
    Sgr0 = Cap("sgr0");
    Bold = Cap("bold");
    Smul = Cap("smul");
    Rev = Cap("rev");
    Setaf = Cap("setaf");
    Setab = Cap("setab");
    El = Cap("el");
    Ech = Cap("ech");
    Clear = Cap("clear");
    Civis = Cap("civis");
    Cnorm = Cap("cnorm");
    Cvvis = Cap("cvvis");
    Smglr = Cap("smglr");
    Mgc = Cap("mgc");
    Smacs = Cap("smacs");
    Rmacs = Cap("rmacs");
    AutoWrap = Flag("am");
    WrapGlitch = Flag("xenl");
    BackColorErase = Flag("bce");
    MoveInStandout = Flag("msgr");
    // A terminal that wraps at once would scroll a region when its bottom
    // row's last cell is written.
    if (AutoWrap && !WrapGlitch) Csr.clear();
    if (Ind.empty() || Ri.empty()) Csr.clear();
    if (Mgc.empty()) Smglr.clear();
    Sgr0EndsLineDrawing = !Rmacs.empty() && Sgr0.find(Rmacs) != std::string::npos;
    MakeGlyphs(utf8, Glyphs);
    Sent.Setup(utf8);
    UsesLineDrawing = std::any_of(std::begin(Glyphs), std::end(Glyphs), [](const TGlyph& g) { return g.LineDrawing; });
    Invalidate();
}

void TScreenWriter::Invalidate() {
    Valid = false;
    CurKnown = false;
    WrapRow = -1;
    StyleKnown = false;
    StyleAttr = -1;
    LineDrawing = -1;
    RegionTop = RegionBottom = -1;
    CursorShown = -1;
}

// A blank the terminal can erase rather than be sent: the erased cell
// takes the current background where the terminal erases so (bce), and
// the terminal's own colours otherwise, which a blank has only without
// colours. Underlined, reverse and bold blanks are written, since an
// erased cell takes none of those.
bool TScreenWriter::Erasable(const TScreenCell& c) const {
    if (!Blank(c)) return false;
    const TTermStyle s = MapAttribute(c.Attr, Colors);
    return s.Style == 0 && ((BackColorErase && Colors) || (s.Fg < 0 && s.Bg < 0));
}

void TScreenWriter::ResetStyle() {
    *Out += Sgr0;
    Style = TTermStyle{};
    Style.Fg = Style.Bg = -2;   // the terminal's own colours: not any of ours
    StyleKnown = true;
    StyleAttr = -1;
    if (Sgr0EndsLineDrawing) LineDrawing = 0;
}

void TScreenWriter::SetStyle(uint8_t attr) {
    const TTermStyle want = MapAttribute(attr, Colors);
    if (StyleKnown && Style == want) {
        StyleAttr = attr;
        return;
    }
    if (!StyleKnown || (Style.Style & ~want.Style)) ResetStyle();
    const uint8_t add = want.Style & ~Style.Style;
    if (add & tsBold) *Out += Bold;
    if (add & tsUnderline) *Out += Smul;
    if (add & tsReverse) *Out += Rev;
    std::string fg = want.Fg >= 0 && want.Fg != Style.Fg ? Parm(Setaf, want.Fg) : std::string();
    std::string bg = want.Bg >= 0 && want.Bg != Style.Bg ? Parm(Setab, want.Bg) : std::string();
    if (PlainSgr(fg) && PlainSgr(bg)) {
        fg.back() = ';';
        *Out += fg + bg.substr(2);
    } else {
        *Out += fg + bg;
    }
    Style = want;
    StyleKnown = true;
    StyleAttr = attr;
}

// What a sendable cell costs: its glyph, its text, nothing for the second
// cell of a double-width character.
std::string_view TScreenWriter::Bytes(const TScreenCell& c) const {
    if (c.Wide == cwTrail) return std::string_view();
    if (!c.IsText()) return Glyphs[c.Char].Bytes;
    return Sent.TextBytes(c);
}

// A glyph at the cursor, in or out of the line-drawing set as it needs.
void TScreenWriter::PutGlyph(const TScreenCell& c) {
    const int want = IsLineDrawing(c) ? 1 : 0;
    if (UsesLineDrawing && LineDrawing != want) {
        *Out += want ? Smacs : Rmacs;
        LineDrawing = want;
    }
    *Out += Bytes(c);
}

void TScreenWriter::SetRegion(int top, int bottom) {
    if (RegionTop == top && RegionBottom == bottom) return;
    if (Csr.empty()) return;
    *Out += Parm(Csr, top, bottom);
    RegionTop = top;
    RegionBottom = bottom;
    CurKnown = false;   // most terminals home the cursor
    WrapRow = -1;
}

void TScreenWriter::ClearScreen() {
    ResetStyle();
    SetRegion(0, Height - 1);
    *Out += Clear;
    CurKnown = false;
    WrapRow = -1;
    Screen.assign(static_cast<std::size_t>(Width) * Height, TShown{});
    Valid = true;
}

// Goes to (x, y) by the shortest way. row: the target cells of row y, for
// rewriting unchanged cells instead of jumping over them.
void TScreenWriter::MoveTo(int x, int y, const TScreenCell* row, bool forGlyph) {
    if (forGlyph && x == 0 && WrapRow >= 0 && WrapRow + 1 == y) {
        WrapRow = -1;   // the next glyph lands here by itself
        CurX = 0;
        CurY = y;
        CurKnown = true;
        return;
    }
    if (CurKnown && CurX == x && CurY == y) return;
    if (!MoveInStandout && StyleKnown && (Style.Style & (tsUnderline | tsReverse))) ResetStyle();
    std::string best = Parm(Cup, y, x);
    auto consider = [&](std::string s) {
        if (!s.empty() && s.size() < best.size()) best = std::move(s);
    };
    // Held past the row's end, the cursor is moved only by what sets its column.
    const bool held = CurKnown && CurX == Width;
    if (CurKnown && CurY == y) {
        if (x > CurX && !held) consider(x - CurX == 1 && !Cuf1.empty() ? Cuf1 : Parm(Cuf, x - CurX));
        // A step or two back (a figure's next digits) is a backspace each.
        if (x < CurX && !held && !Cub1.empty() && CurX - x <= 4) {
            std::string back;
            for (int i = x; i < CurX; ++i) back += Cub1;
            consider(std::move(back));
        }
        if (x > CurX && row && !held) {
            // The cells between show what they should in the present style:
            // writing them again may be shorter.
            std::string again;
            bool same = true;
            for (int i = CurX; i < x && same; ++i) {
                const TShown& s = Shown(i, y);
                // Never from the middle of a double-width character, nor into x's cell.
                const bool whole = row[i].Wide == cwTrail ? i > CurX : row[i].Wide != cwLead || i + 1 < x;
                same = whole && s.Is(row[i]) && StyleKnown && MapAttribute(row[i].Attr, Colors) == Style &&
                       (IsLineDrawing(row[i]) ? 1 : 0) == LineDrawing;
                if (same) again += Bytes(row[i]);
            }
            if (same) consider(std::move(again));
        }
        consider(Parm(Hpa, x));
        if (x == 0) consider(Cr);
        else if (!Cr.empty() && !Cuf.empty()) consider(Cr + Parm(Cuf, x));
    }
    if (CurKnown && CurX == x && !held) consider(Parm(Vpa, y));
    // One row down and across. cud1 is often a line feed, which scrolls at
    // the region's bottom row and may come back to column 0 (onlcr): only
    // away from that row, and followed by a move that does not depend on
    // the column it leaves.
    if (CurKnown && y == CurY + 1 && RegionBottom >= 0 && CurY != RegionBottom && !Cud1.empty()) {
        if (!Hpa.empty()) consider(Cud1 + Parm(Hpa, x));
        if (!Cr.empty() && (x == 0 || !Cuf.empty())) consider(Cr + Cud1 + (x == 0 ? std::string() : Parm(Cuf, x)));
    }
    *Out += best;
    WrapRow = -1;
    CurX = x;
    CurY = y;
    CurKnown = true;
}

void TScreenWriter::WriteRow(int y) {
    const TScreenCell* row = &Target(0, y);
    // From here on every cell differs from what is shown or is erasable:
    // erasing to the row's end costs nothing that would not be sent anyway.
    int tail = Width;
    while (tail > 0) {
        const TShown& s = Shown(tail - 1, y);
        const TScreenCell& c = row[tail - 1];
        if (s.Is(c) && !Erasable(c)) break;
        --tail;
    }
    for (int x = 0; x < Width;) {
        if (Shown(x, y).Is(row[x])) {
            ++x;
            continue;
        }
        if (row[x].Wide == cwTrail) --x;   // written with its first cell
        TShown& shown = Shown(x, y);
        const int cells = row[x].Wide == cwLead ? 2 : 1;
        const bool lastCell = x + cells == Width && y == Height - 1;
        if (lastCell && AutoWrap && !WrapGlitch) break;   // writing it would scroll the screen
        // A run of blanks in one attribute, erased rather than written.
        if (Erasable(row[x])) {
            int end = x;
            while (end < Width && Blank(row[end]) && row[end].Attr == row[x].Attr) ++end;
            const int run = end - x;
            // el reaches the row's end: the cells after the run are sent again.
            const bool toEnd = !El.empty() && x >= tail && (end == Width || run > 4);
            const std::string ech = Parm(Ech, run);
            if (toEnd || (!ech.empty() && static_cast<int>(ech.size()) + 6 < run)) {
                MoveTo(x, y, row, false);
                SetStyle(row[x].Attr);
                *Out += toEnd ? El : ech;
                for (int i = x; i < (toEnd ? Width : end); ++i)
                    Shown(i, y) = i < end ? TShown{BlankCell(row[x].Attr), true} : TShown{};
                // The terminal may blank the rest of a double-width character cut by the erase.
                if (end < Width && Shown(end, y).Cell.Wide == cwTrail) Shown(end, y) = TShown{};
                x = end;
                continue;
            }
        }
        MoveTo(x, y, row, true);
        SetStyle(row[x].Attr);
        PutGlyph(row[x]);
        shown = TShown{row[x], true};
        if (cells == 2) Shown(x + 1, y) = TShown{row[x + 1], true};
        x += cells - 1;
        if (x == Width - 1) {
            // The next glyph wraps to the next row's start unless that would
            // scroll; without xenl the cursor's place is not known.
            CurKnown = AutoWrap ? WrapGlitch : true;
            CurX = AutoWrap ? Width : Width - 1;
            WrapRow = AutoWrap && y + 1 < Height && y != RegionBottom ? y : -1;
        } else {
            CurX = x + 1;
        }
        ++x;
    }
}

// The bytes, roughly, that writing target row t costs over shown row s.
int TScreenWriter::RowCost(int t, int s) const {
    int cost = 0;
    const TScreenCell* row = &Target(0, t);
    for (int x = 0; x < Width; ++x) {
        if (!Shown(x, s).Is(row[x])) cost += static_cast<int>(Bytes(row[x]).size());
    }
    return cost;
}

void TScreenWriter::Scroll(const TBand& band) {
    SetRegion(band.Top, band.Bottom);
    const bool margins = band.Left > 0 || band.Right < Width - 1;
    const int n = std::abs(band.Lines);
    const int from = band.Lines > 0 ? band.Bottom : band.Top;
    // With bce the rows that come in are blank in the present background:
    // that of the blanks most common in them, so that they need no erase.
    if (BackColorErase && Colors) {
        int count[256] = {};
        const int inTop = band.Lines > 0 ? band.Bottom - n + 1 : band.Top;
        for (int y = inTop; y < inTop + n; ++y)
            for (int x = band.Left; x <= band.Right; ++x)
                if (Blank(Target(x, y)) && Erasable(Target(x, y))) ++count[Target(x, y).Attr];
        const int most = static_cast<int>(std::max_element(count, count + 256) - count);
        if (count[most] > 8) SetStyle(static_cast<uint8_t>(most));
    }
    if (margins) {
        // The margins home the cursor, and a carriage return would go to
        // the left margin: only a cursor address until they are cleared.
        *Out += Parm(Smglr, band.Left, band.Right);
        *Out += Parm(Cup, from, band.Left);
        CurX = band.Left;
        CurY = from;
        CurKnown = true;
    } else {
        MoveTo(band.Left, from, nullptr, false);
    }
    const std::string& one = band.Lines > 0 ? Ind : Ri;
    const std::string many = n > 1 ? Parm(band.Lines > 0 ? Indn : Rin, n) : std::string();
    if (!many.empty() && many.size() < one.size() * n) *Out += many;
    else
        for (int i = 0; i < n; ++i) *Out += one;
    if (margins) *Out += Mgc;
    const TShown in = BackColorErase && Colors && StyleAttr >= 0
                          ? TShown{BlankCell(static_cast<uint8_t>(StyleAttr)), true}
                          : TShown{};
    // Up: rows top+n..bottom move up by n and n blank rows come in at the
    // bottom; down the other way round.
    for (int k = 0; k <= band.Bottom - band.Top; ++k) {
        const int y = band.Lines > 0 ? band.Top + k : band.Bottom - k;
        const int src = band.Lines > 0 ? y + n : y - n;
        const bool kept = src >= band.Top && src <= band.Bottom;
        for (int x = band.Left; x <= band.Right; ++x) Shown(x, y) = kept ? Shown(x, src) : in;
    }
    // Some terminals take the cursor to the row's start on a line feed.
    CurX = band.Left;
    WrapRow = -1;
}

// Narrows a band to the columns that moved where the terminal has
// margins: columns at its sides that show in every row of the band what
// they should (a frame, a scroll bar) are left out when the cells a whole
// width scroll would spoil in them cost more than setting the margins.
void TScreenWriter::Margins(TBand& band) const {
    if (Smglr.empty()) return;
    auto still = [&](int x) {
        for (int y = band.Top; y <= band.Bottom; ++y) {
            if (!Shown(x, y).Is(Target(x, y))) return false;
        }
        return true;
    };
    // What the whole width scroll would cost in column x: the cells it
    // leaves wrong, each about a cursor address and its glyph.
    auto spoiled = [&](int x) {
        int cost = 0;
        const int n = std::abs(band.Lines);
        for (int y = band.Top; y <= band.Bottom; ++y) {
            const int src = band.Lines > 0 ? y + n : y - n;
            const bool kept = src >= band.Top && src <= band.Bottom;
            if (!kept || !Shown(x, src).Is(Target(x, y)))
                cost += kept ? 8 : static_cast<int>(Bytes(Target(x, y)).size()) + 4;
        }
        return cost;
    };
    TBand narrow = band;
    int saved = 0;
    while (narrow.Left < narrow.Right && still(narrow.Left)) saved += spoiled(narrow.Left++);
    while (narrow.Right > narrow.Left && still(narrow.Right)) saved += spoiled(narrow.Right--);
    const int cost = static_cast<int>(Parm(Smglr, narrow.Left, narrow.Right).size() + Mgc.size()) + 8;
    if (narrow.Right - narrow.Left >= 1 && saved > cost && !Straddles(narrow)) band = narrow;
}

// True when a double-width character, shown or to be shown, stands across
// a side of the band: scrolling between margins would cut it.
bool TScreenWriter::Straddles(const TBand& band) const {
    for (int y = band.Top; y <= band.Bottom; ++y) {
        for (const int x : {band.Left, band.Right + 1}) {
            if (x <= 0 || x >= Width) continue;
            if (Target(x, y).Wide == cwTrail || Shown(x, y).Cell.Wide == cwTrail) return true;
        }
    }
    return false;
}

// Finds the band of rows and the distance whose scroll saves the most
// bytes over writing the rows in place, and scrolls it.
TScreenWriter::TBand TScreenWriter::FindBand() const {
    if (Csr.empty() || Height < 3) return {};
    std::vector<int> inPlace(Height), fresh(Height);
    int changed = 0;
    for (int y = 0; y < Height; ++y) {
        inPlace[y] = RowCost(y, y);
        fresh[y] = 0;
        for (int x = 0; x < Width; ++x) fresh[y] += static_cast<int>(Bytes(Target(x, y)).size());
        if (inPlace[y]) ++changed;
    }
    if (changed < 2) return {};
    const int opCost = 16;   // the region, a cursor move and the scroll
    int bestGain = 0;
    TBand best;
    // Prefix sums over rows: kept[y] what row y saves when it comes from d
    // rows away, incoming[y] what it loses when it comes in blank.
    std::vector<int> kept(Height + 1), incoming(Height + 1);
    for (int y = 0; y < Height; ++y) incoming[y + 1] = incoming[y] + inPlace[y] - fresh[y];
    for (int n = -(Height - 1); n < Height; ++n) {
        if (n == 0) continue;
        const int d = std::abs(n);
        for (int y = 0; y < Height; ++y) {
            const int from = y + n;
            kept[y + 1] = kept[y] + (from >= 0 && from < Height ? inPlace[y] - RowCost(y, from) : 0);
        }
        for (int top = 0; top + d < Height; ++top) {
            for (int bottom = top + d; bottom < Height; ++bottom) {
                // Up: rows top..bottom-d keep content, the last d come in;
                // down: the first d come in, the rest keep content.
                const int keptTop = n > 0 ? top : top + d, keptBottom = n > 0 ? bottom - d : bottom;
                const int inTop = n > 0 ? bottom - d + 1 : top, inBottom = n > 0 ? bottom : top + d - 1;
                const int g = kept[keptBottom + 1] - kept[keptTop] + incoming[inBottom + 1] - incoming[inTop] - opCost;
                if (g > bestGain) {
                    bestGain = g;
                    best = TBand{top, bottom, n, 0, Width - 1};
                }
            }
        }
    }
    if (bestGain <= 0) return {};
    Margins(best);
    return best;
}

void TScreenWriter::Update(const TScreenCell* cells, int width, int height, int stride, int cursorX, int cursorY,
                           bool cursorVisible, bool cursorBlock, std::string& out) {
    Cells = Sent.Prepare(cells, width, height, stride);
    Stride = width;
    Out = &out;
    int first = -1;
    if (!Valid || width != Width || height != Height) {
        Width = width;
        Height = height;
        ClearScreen();
    } else {
        const TBand band = FindBand();
        // The cursor's row goes first where the scroll leaves it alone: what
        // changes there (a position's digits) is then a step from the cursor,
        // in the attribute the last update ended in.
        if (CurKnown && CurY >= 0 && CurY < Height && (band.Lines == 0 || CurY < band.Top || CurY > band.Bottom)) {
            first = CurY;
            WriteRow(first);
        }
        if (band.Lines != 0) Scroll(band);
    }
    for (int y = 0; y < Height; ++y)
        if (y != first) WriteRow(y);
    const int shown = cursorVisible ? (cursorBlock ? 2 : 1) : 0;
    if (shown) MoveTo(std::clamp(cursorX, 0, Width - 1), std::clamp(cursorY, 0, Height - 1), nullptr, false);
    if (shown != CursorShown) {
        const std::string& cap = shown == 0 ? Civis : shown == 2 && !Cvvis.empty() ? Cvvis : Cnorm;
        out += cap;
        CursorShown = shown;
    }
    Cells = nullptr;
    Out = nullptr;
}

void TScreenWriter::Reset(std::string& out) {
    Out = &out;
    if (Valid && RegionTop >= 0 && (RegionTop != 0 || RegionBottom != Height - 1)) SetRegion(0, Height - 1);
    else if (!Valid && !Csr.empty() && Height > 0) out += Parm(Csr, 0, Height - 1);
    out += Sgr0;
    if (UsesLineDrawing) out += Rmacs;
    out += Cnorm;
    Out = nullptr;
    Invalidate();
}

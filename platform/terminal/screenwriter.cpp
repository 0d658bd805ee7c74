#include "platform/terminal/screenwriter.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include <term.h>

#include "platform/text/cp437.h"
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

}  // namespace

void TScreenWriter::Setup(int colors, bool utf8) {
    Colors = colors;
    Cup = Cap("cup");
    Hpa = Cap("hpa");
    Vpa = Cap("vpa");
    Cuf = Cap("cuf");
    Cuf1 = Cap("cuf1");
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
    AutoWrap = Flag("am");
    WrapGlitch = Flag("xenl");
    BackColorErase = Flag("bce");
    MoveInStandout = Flag("msgr");
    // A terminal that wraps at once would scroll a region when its bottom
    // row's last cell is written.
    if (AutoWrap && !WrapGlitch) Csr.clear();
    if (Ind.empty() || Ri.empty()) Csr.clear();
    for (int c = 0; c < 256; ++c) {
        const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
        if (utf8) {
            AppendUtf8(Glyphs[c], u);
            continue;
        }
        char buf[MB_LEN_MAX];
        std::mbstate_t state{};
        const std::size_t n = std::wcrtomb(buf, static_cast<wchar_t>(u), &state);
        Glyphs[c] = n == static_cast<std::size_t>(-1) ? std::string(1, u < 0x80 ? static_cast<char>(u) : '?')
                                                      : std::string(buf, n);
    }
    Invalidate();
}

void TScreenWriter::Invalidate() {
    Valid = false;
    CurKnown = false;
    WrapRow = -1;
    StyleKnown = false;
    RegionTop = RegionBottom = -1;
    CursorShown = -1;
}

bool TScreenWriter::Blank(const TScreenCell& c) const { return c.Char == ' ' || c.Char == 0; }

void TScreenWriter::ResetStyle() {
    *Out += Sgr0;
    Style = TTermStyle{};
    Style.Fg = Style.Bg = -2;   // the terminal's own colours: not any of ours
    StyleKnown = true;
}

void TScreenWriter::SetStyle(const TTermStyle& want) {
    if (StyleKnown && Style == want) return;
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
    if (CurKnown && CurY == y) {
        if (x > CurX) consider(x - CurX == 1 && !Cuf1.empty() ? Cuf1 : Parm(Cuf, x - CurX));
        if (x > CurX && row) {
            // The cells between show what they should in the present style:
            // writing them again may be shorter.
            std::string again;
            bool same = true;
            for (int i = CurX; i < x && same; ++i) {
                const TShown& s = Shown(i, y);
                same = s.Known && s.Char == row[i].Char && s.Attr == row[i].Attr && StyleKnown &&
                       MapAttribute(row[i].Attr, Colors) == Style;
                if (same) again += Glyphs[row[i].Char];
            }
            if (same) consider(std::move(again));
        }
        consider(Parm(Hpa, x));
        if (x == 0) consider(Cr);
        else if (!Cr.empty() && !Cuf.empty()) consider(Cr + Parm(Cuf, x));
    }
    if (CurKnown && CurX == x) consider(Parm(Vpa, y));
    // One row down and across. cud1 is often a line feed, which scrolls at
    // the region's bottom row and may come back to column 0 (onlcr): only
    // away from that row, and followed by a move that does not depend on
    // the column it leaves.
    if (CurKnown && y == CurY + 1 && RegionBottom >= 0 && CurY != RegionBottom && !Cud1.empty()) {
        if (!Hpa.empty()) consider(Cud1 + Parm(Hpa, x));
        if (!Cr.empty() && (x == 0 || !Cuf.empty())) consider(Cud1 + Cr + (x == 0 ? std::string() : Parm(Cuf, x)));
    }
    *Out += best;
    WrapRow = -1;
    CurX = x;
    CurY = y;
    CurKnown = true;
}

void TScreenWriter::WriteRow(int y) {
    const TScreenCell* row = &Target(0, y);
    for (int x = 0; x < Width;) {
        TShown& shown = Shown(x, y);
        if (shown.Known && shown.Char == row[x].Char && shown.Attr == row[x].Attr) {
            ++x;
            continue;
        }
        const bool lastCell = x == Width - 1 && y == Height - 1;
        if (lastCell && AutoWrap && !WrapGlitch) break;   // writing it would scroll the screen
        const TTermStyle want = MapAttribute(row[x].Attr, Colors);
        // A run of blanks in one attribute, erased rather than written.
        if (Blank(row[x]) && BackColorErase && Colors && !(want.Style & (tsUnderline | tsReverse))) {
            int end = x;
            while (end < Width && Blank(row[end]) && row[end].Attr == row[x].Attr) ++end;
            const int run = end - x;
            const bool toEnd = end == Width && !El.empty();
            const std::string ech = Parm(Ech, run);
            if (toEnd || (!ech.empty() && static_cast<int>(ech.size()) + 6 < run)) {
                MoveTo(x, y, row, false);
                SetStyle(want);
                *Out += toEnd ? El : ech;
                for (int i = x; i < end; ++i) Shown(i, y) = TShown{' ', row[x].Attr, true};
                x = end;
                continue;
            }
        }
        MoveTo(x, y, row, true);
        SetStyle(want);
        *Out += Glyphs[row[x].Char];
        shown = TShown{row[x].Char, row[x].Attr, true};
        if (x == Width - 1) {
            // Past the last column the cursor's place differs between
            // terminals; the next glyph wraps to the next row's start unless
            // that would scroll.
            CurKnown = false;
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
        const TShown& shown = Shown(x, s);
        if (!shown.Known || shown.Char != row[x].Char || shown.Attr != row[x].Attr)
            cost += static_cast<int>(Glyphs[row[x].Char].size());
    }
    return cost;
}

void TScreenWriter::Scroll(int top, int bottom, int count) {
    SetRegion(top, bottom);
    const int n = std::abs(count);
    if (count > 0) {
        MoveTo(0, bottom, nullptr, false);
        const std::string many = n > 1 ? Parm(Indn, n) : std::string();
        if (!many.empty() && many.size() < Ind.size() * n) *Out += many;
        else for (int i = 0; i < n; ++i) *Out += Ind;
        // Rows top+n..bottom move up by n; n blank rows come in at the bottom.
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < Width; ++x) Shown(x, y) = y + n <= bottom ? Shown(x, y + n) : TShown{};
    } else {
        MoveTo(0, top, nullptr, false);
        const std::string many = n > 1 ? Parm(Rin, n) : std::string();
        if (!many.empty() && many.size() < Ri.size() * n) *Out += many;
        else for (int i = 0; i < n; ++i) *Out += Ri;
        for (int y = bottom; y >= top; --y)
            for (int x = 0; x < Width; ++x) Shown(x, y) = y - n >= top ? Shown(x, y - n) : TShown{};
    }
    // Some terminals take the cursor to the row's start on a line feed.
    CurX = 0;
}

// Finds the band of rows and the distance whose scroll saves the most
// bytes over writing the rows in place, and scrolls it.
void TScreenWriter::ScrollBand() {
    if (Csr.empty() || Height < 3) return;
    std::vector<int> inPlace(Height), fresh(Height);
    int changed = 0;
    for (int y = 0; y < Height; ++y) {
        inPlace[y] = RowCost(y, y);
        fresh[y] = 0;
        for (int x = 0; x < Width; ++x) fresh[y] += static_cast<int>(Glyphs[Target(x, y).Char].size());
        if (inPlace[y]) ++changed;
    }
    if (changed < 2) return;
    const int opCost = 16;   // the region, a cursor move and the scroll
    int bestGain = 0, bestTop = 0, bestBottom = 0, bestLines = 0;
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
                    bestTop = top;
                    bestBottom = bottom;
                    bestLines = n;
                }
            }
        }
    }
    if (bestGain > 0) Scroll(bestTop, bestBottom, bestLines);
}

void TScreenWriter::Update(const TScreenCell* cells, int width, int height, int stride, int cursorX, int cursorY,
                           bool cursorVisible, bool cursorBlock, std::string& out) {
    Cells = cells;
    Stride = stride;
    Out = &out;
    if (!Valid || width != Width || height != Height) {
        Width = width;
        Height = height;
        ClearScreen();
    } else {
        ScrollBand();
    }
    for (int y = 0; y < Height; ++y) WriteRow(y);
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
    out += Cnorm;
    Out = nullptr;
    Invalidate();
}

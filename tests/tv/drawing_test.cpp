// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/tv/fixture.h"

namespace {

// Fills itself with one character in one palette index.
struct TFill : TView {
    TFill(const TRect& r, char c, uint8_t color = 1) : TView(r), Ch(c), Color(color) {}
    void Draw() override { WriteChar(0, 0, Ch, Color, Size.X), WriteRowsBelow(); }
    void WriteRowsBelow() {
        for (int y = 1; y < Size.Y; ++y) WriteChar(0, y, Ch, Color, Size.X);
    }
    char Ch;
    uint8_t Color;
};

// A group with its own palette of given entries.
struct TPaletteGroup : TGroup {
    TPaletteGroup(const TRect& r, TPalette p) : TGroup(r), Pal(p) {}
    TPalette& GetPalette() const override { return const_cast<TPalette&>(Pal); }
    TPalette Pal;
};

// Draws a row of CJK characters, two columns each, from its column 0.
struct TWideText : TView {
    explicit TWideText(const TRect& r) : TView(r) {}
    void Draw() override {
        TDrawBuffer b;
        b.MoveStr(0, Utf8Str("中文字中文字中文字中文字"), 0x1E);
        WriteLine(0, 0, Size.X, 1, b);
    }
};

// Row y of the screen, "|" for a double-width character's second cell.
std::string WideRow(int x, int y, int count) {
    std::string s;
    for (int i = x; i < x + count; ++i) {
        const TScreenCell& c = pc::CellAt(i, y);
        s += c.Wide == cwTrail ? std::string("|")
             : c.IsText()      ? std::string(c.TextBytes())
                               : std::string(1, char(c.Char));
    }
    return s;
}

TEST(DoubleWidth, CutByAnOwnerOrAViewInFrontLeavesBlanksNotHalves) {
    TTestApp t;
    // An owner that ends at column 7 cuts the fourth character in half.
    auto* g = new TGroup(TRect(0, 1, 7, 2));
    t.App->Insert(g);
    g->Insert(new TWideText(TRect(0, 0, 20, 1)));
    t.App->Redraw();
    EXPECT_EQ(WideRow(0, 1, 7), "中|文|字| ");
    // A view in front over columns 3-4 of a row of them (odd: each edge falls inside one).
    auto* text = new TWideText(TRect(0, 3, 12, 4));
    t.App->Insert(text);
    auto* front = new TFill(TRect(3, 3, 5, 4), '#');
    t.App->Insert(front);
    t.App->Redraw();
    EXPECT_EQ(WideRow(0, 3, 12), "中| ## 中|文|字|");
    text->DrawView();   // the covered one redrawn behind it
    EXPECT_EQ(WideRow(0, 3, 12), "中| ## 中|文|字|");
}

TEST(PaletteChain, MapsThroughEachOwnerToTheApplication) {
    TTestApp t;
    // Group entries 1, 2, 3 -> application entries 8, 9, 72 (past the 71 entries).
    auto* g = new TPaletteGroup(TRect(0, 1, 10, 5), TPalette("\x08\x09\x48", 3));
    t.App->Insert(g);
    auto* v = new TView(TRect(0, 0, 2, 2));
    g->Insert(v);
    struct TCase {
        uint8_t index;
        uint8_t attr;
    } cases[] = {
        {1, 0x17},   // application entry 8: blue window passive frame
        {2, 0x1F},   // entry 9
        {3, errorAttr},   // entry 72 lies past the application palette
        {4, errorAttr},   // one past the group's palette
        {0, errorAttr},   // index 0 maps nowhere
    };
    for (auto c : cases) EXPECT_EQ(v->MapColor(c.index), c.attr) << int(c.index);
    EXPECT_EQ(v->GetColor(0x0201), 0x1F17);

    // An empty palette passes indices through unchanged.
    auto* plain = new TGroup(TRect(10, 1, 20, 5));
    t.App->Insert(plain);
    auto* w = new TView(TRect(0, 0, 1, 1));
    plain->Insert(w);
    EXPECT_EQ(w->MapColor(1), 0x71);
    EXPECT_EQ(w->MapColor(63), errorAttr);   // a reserved entry of 0
    EXPECT_EQ(w->MapColor(64), 0x37);   // the help window's passive frame
    EXPECT_EQ(w->MapColor(72), errorAttr);
    EXPECT_EQ(w->MapColor(255), errorAttr);
}

TEST(PaletteChain, ApplicationPaletteFollowsAppPalette) {
    TTestApp t;
    TView v(TRect(0, 0, 1, 1));
    t.App->Insert(&v);
    struct TCase {
        uint8_t mode;
        uint8_t e1, e5, e50;
    } cases[] = {{apColor, 0x71, 0x20, 0x1F}, {apBlackWhite, 0x70, 0x07, 0x0F}, {apMonochrome, 0x70, 0x70, 0x07}};
    for (auto c : cases) {
        AppPalette = c.mode;
        EXPECT_EQ(v.MapColor(1), c.e1);
        EXPECT_EQ(v.MapColor(5), c.e5);
        EXPECT_EQ(v.MapColor(50), c.e50);
        EXPECT_EQ(t.App->GetPalette().Length(), 71);
    }
    t.App->Delete(&v);
}

TEST(Clipping, OwnerClipsAndViewsInFrontHide) {
    TTestApp t;
    auto* g = new TGroup(TRect(2, 2, 8, 6));   // a 6x4 area at (2,2)
    t.App->Insert(g);
    // Wider and taller than its owner: only the owner's area is written.
    auto* back = new TFill(TRect(-1, -1, 10, 10), 'b');
    g->Insert(back);
    auto* front = new TFill(TRect(2, 1, 4, 2), 'f');
    g->Insert(front);
    EXPECT_EQ(ScreenText(0, 2, 10), std::string("\xB0\xB0") + "bbbbbb" + "\xB0\xB0");
    EXPECT_EQ(ScreenText(0, 3, 10), std::string("\xB0\xB0") + "bbffbb" + "\xB0\xB0");
    EXPECT_EQ(ScreenText(0, 6, 10), std::string(10, '\xB0'));

    // Redrawing the back view leaves the front one standing.
    back->DrawView();
    EXPECT_EQ(ScreenText(2, 3, 6), "bbffbb");
    // Hiding the front view shows what it covered.
    front->Hide();
    EXPECT_EQ(ScreenText(2, 3, 6), "bbbbbb");
    front->Show();
    EXPECT_EQ(ScreenText(2, 3, 6), "bbffbb");
}

TEST(Clipping, ShadowDarkensViewsBehindAndKeepsTheirCharacters) {
    TTestApp t;
    auto* back = new TFill(TRect(0, 1, 20, 10), 'b');
    t.DeskTopInsert(back);
    auto* box = new TFill(TRect(2, 2, 6, 4), 'x');   // desktop rows 2..3, columns 2..5
    box->State |= sfShadow;
    t.DeskTopInsert(box);
    // Screen rows are one lower than desktop rows.
    EXPECT_EQ(ScreenText(2, 3, 8), "xxxxbbbb");
    EXPECT_EQ(AttrAt(5, 3), 0x71);
    EXPECT_EQ(AttrAt(6, 3), 0x71);   // row 0 of the box casts no shadow to its right
    EXPECT_EQ(AttrAt(6, 4), 0x08);   // two columns right, from the second row
    EXPECT_EQ(AttrAt(7, 4), 0x08);
    EXPECT_EQ(AttrAt(8, 4), 0x71);
    EXPECT_EQ(AttrAt(3, 5), 0x71);   // the row below starts two columns in
    EXPECT_EQ(AttrAt(4, 5), 0x08);
    EXPECT_EQ(AttrAt(7, 5), 0x08);
    EXPECT_EQ(CharAt(4, 5), 'b');
    EXPECT_EQ(AttrAt(2, 6), 0x71);
    // Moved away, the shadow goes with it.
    box->MoveTo(10, 5);
    EXPECT_EQ(AttrAt(7, 5), 0x71);
    EXPECT_EQ(ScreenText(2, 3, 4), "bbbb");
    EXPECT_EQ(AttrAt(14, 7), 0x08);
    EXPECT_EQ(AttrAt(12, 8), 0x08);
    EXPECT_EQ(AttrAt(11, 8), 0x71);
}

TEST(Clipping, LockHoldsDrawingUntilUnlock) {
    TTestApp t;
    auto* g = new TGroup(TRect(0, 1, 10, 3));
    t.App->Insert(g);
    auto* v = new TFill(TRect(0, 0, 10, 2), 'a');
    g->Insert(v);
    g->Lock();
    v->Ch = 'z';
    v->DrawView();
    EXPECT_EQ(ScreenText(0, 1, 10), "aaaaaaaaaa");
    g->Unlock();
    EXPECT_EQ(ScreenText(0, 1, 10), "zzzzzzzzzz");
    // Nothing drawn while locked: nothing redrawn after, whatever lies there.
    pc::CellAt(0, 1).Char = '?';
    g->Lock();
    g->Unlock();
    EXPECT_EQ(CharAt(0, 1), '?');
}

TEST(Clipping, WritesOfUninsertedOrHiddenViewsGoNowhere) {
    TTestApp t;
    std::string row = ScreenRow(5);
    TFill loose(TRect(0, 5, 10, 6), 'q');
    loose.DrawView();
    loose.Draw();
    EXPECT_EQ(ScreenRow(5), row);
    auto* g = new TGroup(TRect(0, 5, 10, 6));
    g->Hide();
    t.App->Insert(g);
    auto* v = new TFill(TRect(0, 0, 10, 1), 'q');
    g->Insert(v);
    v->Draw();
    EXPECT_EQ(ScreenRow(5), row);
    EXPECT_FALSE(v->Exposed());
    g->Show();
    EXPECT_TRUE(v->Exposed());
    EXPECT_EQ(ScreenText(0, 5, 10), "qqqqqqqqqq");
}

}   // namespace

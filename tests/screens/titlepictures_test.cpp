// SPDX-License-Identifier: MIT
#include "screens/titlepictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "platform/pc/video.h"

namespace {

// Checks the colour and mono title pictures twice: as tables of pieces, and as what drawing them
// leaves in video memory. Stream flattens a table into cells, 24 rows of 80, and At reads them by
// row and column from 1 without a bounds check, so a position has meaning only while the stream
// holds 1920 cells. The drawing tests compare the same stream with pc's video memory, which counts
// from 0, and a flush hook copies the screen at the moment it is sent out.
struct TCell {
    uint8_t Char, Attr;
};

// The cells a table of pieces writes, in stream order.
std::vector<TCell> Stream(std::span<const TTitlePiece> pieces) {
    std::vector<TCell> cells;
    for (const TTitlePiece& p : pieces)
        for (char c : PieceText(p)) cells.push_back({static_cast<uint8_t>(c), p.Attr});
    return cells;
}

// Row and column from 1, as the picture's design counts them.
TCell At(const std::vector<TCell>& s, int row, int col) { return s[(row - 1) * 80 + (col - 1)]; }

// The colour picture's attribute areas.
uint8_t ColorAreaAttr(int r, int c) {
    // The order of these tests matters: the small spots in rows 3, 4 and 17 to 19 come before the
    // wider areas around them. Row 17, column 1 gives 0Eh, while row 16, column 1 falls through to
    // the margin's 07h.
    if (r == 1 || r >= 21) return 0x07;
    if ((r == 17 || r == 18) && c == 1) return 0x0E;
    if (r == 19 && c <= 2) return 0x0E;
    if ((r == 3 && c == 55) || (r == 4 && c <= 2)) return 0x0F;
    if (c <= 6 || c >= 73) return 0x07;
    if (r <= 7) {
        if (c >= 55) return 0x07;
        if (r == 2 && c >= 19 && c <= 46) return 0x07;
        if (r == 3 && c >= 27 && c <= 38) return 0x07;
        return 0x70;
    }
    // From row 8 the picture divides after column 38, with the page to the left and the disk in
    // columns 39 to 72. Row 16, column 50 is 1Eh, in the label; row 13, column 50 falls through to
    // 18h.
    if (c <= 38) return (r == 20 && c >= 21 && c <= 37) ? 0x07 : 0x70;
    if ((r == 8 && (c == 65 || c == 66)) || (r == 20 && c == 40)) return 0x10;
    if (r >= 14 && r <= 18 && c >= 42 && c <= 69) return 0x1E;
    if (r == 19 && (c == 49 || c == 52 || c == 57)) return 0x1E;
    return 0x18;
}

// Code page 437 has characters that mix single and double lines among these, such as B5h to B8h,
// C6h and C7h. Neither function accepts them, so one in the label or in the mono disk's frame
// fails.
bool IsDoubleLine(uint8_t c) { return (c >= 0xB9 && c <= 0xBC) || (c >= 0xC8 && c <= 0xCE); }
bool IsSingleLine(uint8_t c) {
    return c == 0xB3 || c == 0xB4 || c == 0xBF || (c >= 0xC0 && c <= 0xC5) || c == 0xD9 || c == 0xDA;
}

const uint8_t Shade = 0xB0, Text = 0xF0, FullBlock = 0xDB, UpperHalf = 0xDF;

TEST(ColorTitle, EveryCellHasTheAttributeOfItsArea) {
    const auto pieces = ColorTitlePieces();
    EXPECT_EQ(pieces.size(), 90u);
    const auto s = Stream(pieces);
    // Asserted and not merely expected, because At would read past the end of a shorter stream.
    ASSERT_EQ(s.size(), 1920u);
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(At(s, r, c).Attr, ColorAreaAttr(r, c)) << "row " << r << " column " << c;
}

TEST(ColorTitle, SceneDetailsSitWhereTheAttributesSayTheyDo) {
    const auto s = Stream(ColorTitlePieces());
    // The cells in 0Fh and 0Eh look like their 07h neighbours: blanks.
    for (auto [r, c] : {std::pair{3, 55}, {4, 1}, {4, 2}, {17, 1}, {18, 1}, {19, 1}, {19, 2}})
        EXPECT_EQ(At(s, r, c).Char, ' ') << r << "," << c;
    EXPECT_EQ(At(s, 8, 65).Char, UpperHalf);
    EXPECT_EQ(At(s, 8, 66).Char, ' ');
    EXPECT_EQ(At(s, 20, 40).Char, UpperHalf);
    // The shutter's full blocks lie in rows 8 to 12 of the disk only.
    int blocks = 0;
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c)
            if (At(s, r, c).Char == FullBlock) {
                EXPECT_TRUE(r >= 8 && r <= 12 && c >= 39 && c <= 72) << r << "," << c;
                ++blocks;
            }
    // Without this the loop would also pass for a picture that has no full block.
    EXPECT_GT(blocks, 0);
    // The page tops: the book's upper half blocks, in rows 2 and 3 only.
    int tops[25] = {};
    // The attribute is compared too because the disk has upper half blocks of its own, in 10h, at
    // row 8, column 65 and row 20, column 40. Index 0 of tops stays unused.
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c) tops[r] += At(s, r, c).Char == UpperHalf && At(s, r, c).Attr == 0x70;
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(tops[r] > 0, r == 2 || r == 3) << "row " << r;
    // Page edges down the left side in half blocks and a medium shade.
    for (int r = 3; r <= 19; ++r) {
        EXPECT_EQ(At(s, r, 7).Char, 0xB1) << r;
        EXPECT_EQ(At(s, r, 8).Char, 0xDD) << r;
    }
}

TEST(MonoTitle, AllBrightWhiteButTheBlankAtRowOneColumnEight) {
    const auto pieces = MonoTitlePieces();
    ASSERT_GE(pieces.size(), 3u);
    // Seven cells and then one put the 07h blank at column 8, so the lengths of the first two
    // pieces matter as much as their attributes.
    EXPECT_EQ(PieceText(pieces[0]), std::string(7, ' '));
    EXPECT_EQ(pieces[0].Attr, 0x0F);
    EXPECT_EQ(PieceText(pieces[1]), " ");
    EXPECT_EQ(pieces[1].Attr, 0x07);
    for (std::size_t i = 2; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].Attr, 0x0F) << "piece " << i;
    const auto s = Stream(pieces);
    ASSERT_EQ(s.size(), 1920u);
    // The page tops in underscores, rows 1 to 3 only.
    for (int r = 1; r <= 24; ++r) {
        int tops = 0;
        for (int c = 1; c <= 80; ++c) tops += At(s, r, c).Char == '_';
        EXPECT_EQ(tops > 0, r <= 3) << "row " << r;
    }
    // Page edges are pairs of bars, the disk's corners single-line box drawing.
    for (int r = 2; r <= 20; ++r) {
        EXPECT_EQ(At(s, r, 7).Char, '|') << r;
        EXPECT_EQ(At(s, r, 8).Char, '|') << r;
    }
    EXPECT_EQ(At(s, 8, 39).Char, 0xDA);
    EXPECT_EQ(At(s, 8, 72).Char, 0xBF);
    EXPECT_EQ(At(s, 20, 39).Char, 0xC0);
    EXPECT_EQ(At(s, 20, 72).Char, 0xD9);
    EXPECT_EQ(At(s, 13, 39).Char, 0xC3);   // the rule
    EXPECT_EQ(At(s, 13, 72).Char, 0xB4);
    for (int r = 8; r <= 20; ++r)
        for (int c = 39; c <= 72; ++c) {
            const uint8_t ch = At(s, r, c).Char;
            // The label is left out here because its letters are double-line;
            // LabelSpellsTheTitleInDoubleLineLetters checks them.
            const bool title = r >= 14 && r <= 18 && c >= 42 && c <= 69;
            if (!title) {
                EXPECT_TRUE(ch == ' ' || IsSingleLine(ch)) << r << "," << c;
            }
        }
}

// What both pictures share: the blank margins and rows, the spine, the page
// text, and the title's double-line letters in their area.
class BothTitles : public testing::TestWithParam<bool> {
protected:
    std::vector<TCell> S = Stream(GetParam() ? ColorTitlePieces() : MonoTitlePieces());
};

TEST_P(BothTitles, MarginsAndLowerRowsAreBlank) {
    ASSERT_EQ(S.size(), 1920u);
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c)
            if (c <= 6 || c >= 73 || r >= 21) {
                ASSERT_EQ(At(S, r, c).Char, ' ') << r << "," << c;
            }
}

TEST_P(BothTitles, SpineAndTextRowsMakeTheBook) {
    for (int r = 4; r <= 18; ++r) {
        EXPECT_EQ(At(S, r, 32).Char, Shade) << r;
        EXPECT_EQ(At(S, r, 33).Char, Shade) << r;
    }
    int textRows = 0;
    for (int r = 1; r <= 24; ++r) {
        bool text = false;
        for (int c = 1; c <= 80; ++c) {
            if (At(S, r, c).Char == Text) {
                text = true;
                const bool leftPage = c >= 9 && c <= 31, rightPage = c >= 34 && c <= 54;
                // From row 8 the disk covers the right page beyond column 38, so text at column 50
                // is accepted in row 6 and fails in row 10.
                EXPECT_TRUE(r >= 4 && r <= 19 && (leftPage || (rightPage && (r <= 7 || c <= 38)))) << r << "," << c;
            }
            if (At(S, r, c).Char == Shade) {
                EXPECT_TRUE(c == 32 || c == 33) << r << "," << c;
            }
        }
        textRows += text;
    }
    EXPECT_GE(textRows, 10);
}

TEST_P(BothTitles, LabelSpellsTheTitleInDoubleLineLetters) {
    int letterCells = 0, theCells = 0;
    // Looks two columns past the label on both sides and one row below it, to catch letters that
    // slip out. Rows 14 and 15 are counted apart, so neither part of the title can be missing
    // while the other makes up the number.
    for (int r = 14; r <= 19; ++r)
        for (int c = 40; c <= 71; ++c) {
            const uint8_t ch = At(S, r, c).Char;
            const bool area = (r <= 18 && c >= 42 && c <= 69);
            if (area) {
                EXPECT_TRUE(ch == ' ' || IsDoubleLine(ch)) << r << "," << c;
                letterCells += ch != ' ';
                theCells += ch != ' ' && r <= 15;
            } else {
                EXPECT_FALSE(IsDoubleLine(ch)) << r << "," << c;
            }
        }
    EXPECT_GT(theCells, 5);
    EXPECT_GT(letterCells - theCells, 40);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BothTitles, testing::Bool(),
                         [](const auto& info) { return info.param ? "Color" : "Mono"; });

// Drawing into video memory.
int Flushes = 0;
// The screen as it stood at the latest flush; CountFlush overwrites it on each call.
std::vector<TScreenCell> FlushedCells;
void CountFlush() {
    ++Flushes;
    FlushedCells.assign(pc::VideoMemory(), pc::VideoMemory() + pc::ScreenWidth() * pc::ScreenHeight());
}

class DrawTitle : public testing::Test {
protected:
    void SetUp() override {
        Flushes = 0;
        pc::SetFlushHook(CountFlush);
    }
    void TearDown() override {
        // The hook, the screen size and the attribute belong to pc and outlive the fixture, so
        // they are put back for the next test.
        pc::SetFlushHook(nullptr);
        pc::SetScreenSize(80, 25);
        pc::SetTextAttr(0x07);
    }
    // Fills the screen with something the clear must remove.
    static void Scribble() {
        for (int y = 0; y < pc::ScreenHeight(); ++y)
            for (int x = 0; x < pc::ScreenWidth(); ++x) pc::CellAt(x, y) = {'#', 0x4F};
    }
};

TEST_F(DrawTitle, WritesTheStreamOverTheWholeScreenAndFlushesOnce) {
    for (bool color : {false, true}) {
        pc::SetScreenSize(80, 25);
        Scribble();
        pc::SetTextAttr(0x9E);   // blinking yellow on blue: the clear drops the blink
        // SetUp runs once for both passes of the loop, so the count has to start again here, just
        // before the draw.
        Flushes = 0;
        color ? DrawColorTitle() : DrawMonoTitle();
        const auto s = Stream(color ? ColorTitlePieces() : MonoTitlePieces());
        for (int i = 0; i < 1920; ++i) {
            ASSERT_EQ(pc::VideoMemory()[i].Char, s[i].Char) << "cell " << i;
            ASSERT_EQ(pc::VideoMemory()[i].Attr, s[i].Attr) << "cell " << i;
        }
        for (int x = 0; x < 80; ++x) {
            EXPECT_EQ(pc::CellAt(x, 24).Char, ' ');
            // The clear uses the current attribute without its top bit: 9Eh becomes 1Eh.
            EXPECT_EQ(pc::CellAt(x, 24).Attr, 0x1E);
        }
        EXPECT_EQ(pc::WhereX(), 0);
        EXPECT_EQ(pc::WhereY(), 24);
        EXPECT_EQ(Flushes, 1);
        // The picture was whole when it went to the terminal.
        ASSERT_EQ(FlushedCells.size(), 2000u);
        // CountFlush made this copy during the flush, so finding the picture's last cell in it
        // shows that the drawing came first.
        EXPECT_EQ(FlushedCells[1919].Attr, s[1919].Attr);
        EXPECT_EQ(FlushedCells[0].Char, s[0].Char);
    }
}

// Centred where the screen is larger, cropped from the top left where it is
// smaller; the picture's own cells as in the stream.
TEST_F(DrawTitle, KeepsEightyColumnRowsCentredOnLargerScreens) {
    const auto s = Stream(ColorTitlePieces());
    // X and Y are where the picture's first cell must land: half the spare room, rounded down, or
    // 0 when there is none. For 120x40 that is (120 - 80) / 2 = 20 and (40 - 24) / 2 = 8; for
    // 81x27 it is 0 and 1.
    struct TCase {
        int W, H, X, Y;
    } cases[] = {
        {160, 50, 40, 13}, {120, 40, 20, 8}, {81, 27, 0, 1}, {80, 25, 0, 0},
        {40, 10, 0, 0},    {80, 24, 0, 0},   {1, 1, 0, 0},
    };
    for (const TCase& c : cases) {
        pc::SetScreenSize(c.W, c.H);
        Scribble();
        pc::SetTextAttr(0x07);
        DrawColorTitle();
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                // The cell's place within the picture. On 160x50, cell 39,13 gives px = -1, so it
                // must be a cleared blank. The stream is indexed by 80 whatever the screen's
                // width, so a narrow screen must crop rows and not wrap them.
                const int px = x - c.X, py = y - c.Y;
                const TScreenCell got = pc::CellAt(x, y);
                const TCell want = (px >= 0 && px < 80 && py >= 0 && py < 24) ? s[py * 80 + px] : TCell{' ', 0x07};
                ASSERT_EQ(got.Char, want.Char) << c.W << "x" << c.H << " at " << x << "," << y;
                ASSERT_EQ(got.Attr, want.Attr) << c.W << "x" << c.H << " at " << x << "," << y;
            }
        // The cursor is checked where a row is left under the picture: 24 < 25 holds at 80x25, but
        // 24 < 24 fails at 80x24.
        if (c.Y + 24 < c.H) {
            EXPECT_EQ(pc::WhereX(), c.X);
            EXPECT_EQ(pc::WhereY(), c.Y + 24);
        }
    }
}

}   // namespace

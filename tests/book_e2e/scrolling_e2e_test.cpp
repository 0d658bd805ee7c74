// SPDX-License-Identifier: MIT
// The ways of moving the text of a chapter window and the window itself.
#include <cstdlib>
#include "tests/book_e2e/bookfixture.h"

namespace {

class Scrolling : public BookRun {
protected:
    void SetUp() override {
        BookRun::SetUp();
        WriteNumbered("GLIMWORT.001", 500);
        Start();
        ASSERT_TRUE(SendAndWait(Key::F(9), "line 0001")) << Term().ScreenText();
    }
    // The number of the line at the top of the text, 0 when none is.
    int Top() const { return std::atoi(TextRow(TopRow).substr(5, 4).c_str()); }
    bool WaitTop(int line) {
        Term().WaitFor([&] { return Top() == line; }, 3000);
        return Top() == line;
    }
};

TEST_F(Scrolling, KeysMoveTheText) {
    Term().SendKey(TKey::Down);
    EXPECT_TRUE(WaitTop(2)) << Term().ScreenText();
    Term().SendKey(TKey::Up);
    EXPECT_TRUE(WaitTop(1));
    Term().SendKey(TKey::PgDn);
    ASSERT_TRUE(Term().WaitFor([&] { return Top() > 15; }, 3000)) << Term().ScreenText();
    int page = Top() - 1;
    Term().SendKey(TKey::PgDn);
    EXPECT_TRUE(WaitTop(1 + 2 * page));
    Term().SendKey(TKey::PgUp);
    EXPECT_TRUE(WaitTop(1 + page));
    Term().SendKey(TKey::PgDn, kmCtrl);
    EXPECT_TRUE(WaitTop(500 - TextRows + 1)) << Term().ScreenText();
    // The rows below the top one may still be on their way.
    EXPECT_TRUE(Term().WaitFor([&] { return TextRow(TopRow + TextRows - 1).substr(0, 9) == "line 0500"; }, 3000))
        << Term().ScreenText();
    Term().SendKey(TKey::PgUp, kmCtrl);
    EXPECT_TRUE(WaitTop(1));
    Term().SendKey(TKey::End);
    EXPECT_TRUE(WaitTop(500 - TextRows + 1)) << Term().ScreenText();
    Term().SendKey(TKey::Home);
    EXPECT_TRUE(WaitTop(1));
}

TEST_F(Scrolling, WheelAndScrollBarMoveTheText) {
    Term().Send(WheelDown(40, 10));
    ASSERT_TRUE(Term().WaitFor([&] { return Top() > 1; }, 3000)) << Term().ScreenText();
    int step = Top() - 1;
    Term().Send(WheelUp(40, 10));
    EXPECT_TRUE(WaitTop(1));
    EXPECT_GT(step, 0);
    // The bar's down arrow is its last row, the up arrow its first.
    Term().Send(MouseClick(79, TopRow + TextRows - 1));
    EXPECT_TRUE(WaitTop(2)) << Term().ScreenText();
    Term().Send(MouseClick(79, TopRow));
    EXPECT_TRUE(WaitTop(1));
    // A click in the bar below the thumb pages down.
    Term().Send(MouseClick(79, TopRow + TextRows - 3));
    EXPECT_TRUE(Term().WaitFor([&] { return Top() > 15; }, 3000)) << Term().ScreenText();
}

// The wheel as a terminal reports it over the text (column 41, row 11) and
// over the scroll bar (column 80), in both of xterm's encodings: up shows
// earlier lines, down later ones, three a step.
TEST_F(Scrolling, WheelReportsInBothEncodingsScrollTheRightWay) {
    struct TCase {
        const char* name;
        const char* up;
        const char* down;
    } cases[] = {
        {"SGR over the text", "\x1b[<64;41;11M", "\x1b[<65;41;11M"},
        {"X10 over the text", "\x1b[M`I+", "\x1b[MaI+"},   // 32 + 64 or 65, then 32 + column and row
        {"SGR over the bar", "\x1b[<64;80;11M", "\x1b[<65;80;11M"},
        {"X10 over the bar", "\x1b[M`p+", "\x1b[Map+"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Term().Send(c.up);   // already at the top: nothing to show above
        Term().Send(c.down);
        EXPECT_TRUE(WaitTop(4)) << Term().ScreenText();
        Term().Send(c.down);
        EXPECT_TRUE(WaitTop(7)) << Term().ScreenText();
        Term().Send(c.up);
        EXPECT_TRUE(WaitTop(4)) << Term().ScreenText();
        Term().Send(c.up);
        EXPECT_TRUE(WaitTop(1)) << Term().ScreenText();
    }
}

TEST_F(Scrolling, ZoomAndResizeMoveTheWindow) {
    // Ctrl-F5, then Shift-arrows shrink the window; Enter ends the resize.
    Term().Send(Key::F(5, kmCtrl));
    for (int i = 0; i < 5; ++i) Term().SendKey(TKey::Up, kmShift);
    Term().SendKey(TKey::Enter);
    // Five rows less: the text ends with line 16, the bottom frame below it,
    // and the chapter-0 window shows again underneath.
    ASSERT_TRUE(Term().WaitFor([&] { return TextRow(TopRow + TextRows - 5).rfind("line", 0) != 0; }, 3000))
        << Term().ScreenText();
    EXPECT_EQ(TextRow(TopRow + TextRows - 6).substr(0, 9), "line 0016") << Term().ScreenText();
    EXPECT_TRUE(Term().ScreenContains("The Winter of the Three Fogs")) << Term().ScreenText();
    // Ctrl-F5 again, then arrows move it: three columns right, two rows down.
    Term().Send(Key::F(5, kmCtrl));
    for (int i = 0; i < 3; ++i) Term().SendKey(TKey::Right);
    for (int i = 0; i < 2; ++i) Term().SendKey(TKey::Down);
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Term().WaitFor([&] { return Term().Cell(3, 3).Char == U'\u2554'; }, 3000)) << Term().ScreenText();
    // Its text now starts at column 4 of row 4.
    std::string moved;
    for (int x = 4; x < 13; ++x) moved += Term().Cell(x, 4).Text;
    EXPECT_EQ(moved, "line 0001") << Term().ScreenText();
    // F3 zooms it to the whole desktop again.
    Term().Send(Key::F(3));
    ASSERT_TRUE(Term().WaitFor([&] { return TextRow(TopRow + TextRows - 1).rfind("line 0021", 0) == 0; }, 3000))
        << Term().ScreenText();
    EXPECT_EQ(TextRow(TopRow).substr(0, 9), "line 0001");
    EXPECT_FALSE(Term().ScreenContains("The Winter of the Three Fogs"));
}

}   // namespace

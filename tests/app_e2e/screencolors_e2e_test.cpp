// SPDX-License-Identifier: MIT
// Screen Colors in a real pseudo-terminal: Alt-C opens the colour dialog
// over the chapter window; keys and the mouse choose colours; OK puts them
// on the screen, Cancel and a restart do not keep them. The dialog stands
// centred on the desktop: its own (x, y) is the screen's (8 + x, 3 + y).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/app_e2e/readerfixture.h"

namespace {

int X(int x) { return 8 + x; }
int Y(int y) { return 3 + y; }

class ScreenColorsRun : public ReaderRun {
protected:
    void Open(TPtyProgram& t) {
        t.Send(Key::Alt('c'));
        ASSERT_TRUE(t.WaitForScreen("Colors", 3000)) << t.ScreenText();
        ASSERT_TRUE(t.ScreenContains("Dialogs/Calc")) << t.ScreenText();
    }
    // Waits until the dialog has gone and the chapter text stands in attr.
    bool ClosedWithText(TPtyProgram& t, int attr) {
        return t.WaitFor([&] { return !t.ScreenContains("Dialogs/Calc") && TextAttr(t) == attr; }, 3000);
    }
    static int TextAttr(const TPtyProgram& t) {
        const TPtyProgram::TPos at = t.Find("Title page");
        return at.X < 0 ? -1 : t.Cell(at.X, at.Y).PcAttr();
    }
    // "ile" of the menu bar's " File ", past its shortcut letter.
    static int MenuAttr(const TPtyProgram& t) { return t.Cell(static_cast<int>(t.Row(0).find("ile")), 0).PcAttr(); }
    // Viewer / Text by keys, then one step right in each grid.
    static void ViewerTextOneStepRight(TPtyProgram& t) {
        t.Send(Key::Alt('g'));
        for (int i = 0; i < 3; ++i) t.SendKey(TKey::Down);
        t.Send(Key::Alt('i'));
        for (int i = 0; i < 5; ++i) t.SendKey(TKey::Down);
        t.Send(Key::Alt('f'));
        t.SendKey(TKey::Right);
        t.Send(Key::Alt('b'));
        t.SendKey(TKey::Right);
    }
};

TEST_F(ScreenColorsRun, KeysChooseViewerTextAndOkDrawsTheChapterInIt) {
    Start();
    ASSERT_EQ(TextAttr(Term), 0x1E) << Term.ScreenText();
    ASSERT_EQ(MenuAttr(Term), 0x70);
    Open(Term);
    ViewerTextOneStepRight(Term);
    ASSERT_TRUE(Term.WaitFor([&] { return Term.Cell(X(42), Y(12)).PcAttr() == 0x2F; }, 3000))
        << "the sample shows the new colours\n"
        << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    EXPECT_TRUE(ClosedWithText(Term, 0x2F)) << Term.ScreenText();
    EXPECT_EQ(MenuAttr(Term), 0x70) << "the menu bar keeps its colour";
    EXPECT_EQ(Term.Cell(0, 1).PcAttr(), 0x1F) << "the window's frame keeps its colour";
}

TEST_F(ScreenColorsRun, MouseChoosesTheColoursAndOk) {
    Start();
    Open(Term);
    Term.Send(MouseClick(X(5), Y(6)));   // the group Viewer
    ASSERT_TRUE(Term.WaitForScreen("Scroll bar icons", 3000)) << Term.ScreenText();
    Term.Send(MouseClick(X(24), Y(8)));   // its item Text
    Term.Send(MouseClick(X(42 + 0 * 3 + 1), Y(3 + 3)));   // foreground 12, light red
    Term.Send(MouseClick(X(42 + 0 * 3 + 1), Y(9 + 1)));   // background 4, red
    ASSERT_TRUE(Term.WaitFor([&] { return Term.Cell(X(42), Y(12)).PcAttr() == 0x4C; }, 3000)) << Term.ScreenText();
    Term.Send(MouseClick(X(45), Y(15)));   // OK
    EXPECT_TRUE(ClosedWithText(Term, 0x4C)) << Term.ScreenText();
    EXPECT_EQ(MenuAttr(Term), 0x70);
}

TEST_F(ScreenColorsRun, CancelLeavesTheScreenAsItWas) {
    Start();
    Term.WaitQuiet(100, 2000);
    struct TSeen {
        std::string Text;
        int Attr;
    };
    auto snapshot = [&] {
        std::vector<TSeen> cells;
        for (int y = 0; y < Term.Rows(); ++y)
            for (int x = 0; x < Term.Cols(); ++x) {
                const TPtyCell c = Term.Cell(x, y);
                // The clock and the memory figure move on by themselves.
                const bool moving = x >= 70 && (y == 0 || y == Term.Rows() - 1);
                cells.push_back({moving ? "" : c.Text, c.PcAttr()});
            }
        return cells;
    };
    const std::vector<TSeen> before = snapshot();
    Open(Term);
    ViewerTextOneStepRight(Term);
    ASSERT_TRUE(Term.WaitFor([&] { return Term.Cell(X(42), Y(12)).PcAttr() == 0x2F; }, 3000));
    Term.SendKey(TKey::Esc);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Dialogs/Calc"); }, 3000));
    Term.WaitQuiet(100, 2000);
    const std::vector<TSeen> after = snapshot();
    int differ = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        differ += before[i].Text != after[i].Text || before[i].Attr != after[i].Attr;
    EXPECT_EQ(differ, 0) << Term.ScreenText();
    EXPECT_EQ(TextAttr(Term), 0x1E);
}

TEST_F(ScreenColorsRun, ARestartBringsBackTheBuiltInColours) {
    Start();
    Open(Term);
    ViewerTextOneStepRight(Term);
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(ClosedWithText(Term, 0x2F)) << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    ASSERT_TRUE(Term.WaitExit(3000).Ok());
    TPtyProgram again(80, 25);
    StartIn(again);
    EXPECT_EQ(TextAttr(again), 0x1E) << again.ScreenText();
    again.Send(Key::Alt('x'));
    EXPECT_TRUE(again.WaitExit(3000).Ok());
}

// BW and MONO: the dialog edits that palette; its text entry starts at 07h.
TEST_F(ScreenColorsRun, WithBwOrMonoTheDialogEditsThePaletteInUse) {
    struct TCase {
        const char* Option;
        int Menu;
    };
    for (const TCase c : {TCase{"BW", 0x70}, TCase{"MONO", 0x07}}) {
        SCOPED_TRACE(c.Option);
        TPtyProgram t(80, 25);
        StartIn(t, {c.Option});
        ASSERT_EQ(TextAttr(t), 0x07) << t.ScreenText();
        ASSERT_EQ(MenuAttr(t), c.Menu);
        Open(t);
        ViewerTextOneStepRight(t);   // 07h to 18h
        t.SendKey(TKey::Enter);
        EXPECT_TRUE(ClosedWithText(t, 0x18)) << t.ScreenText();
        EXPECT_EQ(MenuAttr(t), c.Menu);
        t.Send(Key::Alt('x'));
        EXPECT_TRUE(t.WaitExit(3000).Ok());
    }
}

// A terminal without colours is a monochrome screen: four buttons stand in
// place of the grids.
TEST_F(ScreenColorsRun, MonochromeScreenOffersTheFourAttributes) {
    TPtyProgram t(80, 25);
    StartIn(t, {}, true, {"TERM=vt100"});
    Open(t);
    for (const char* choice : {"Normal", "Highlight", "Underline", "Inverse"})
        EXPECT_NE(t.Find(choice).X, -1) << choice << "\n" << t.ScreenText();
    EXPECT_FALSE(t.ScreenContains("Foreground"));
    t.SendKey(TKey::Esc);
    ASSERT_TRUE(t.WaitFor([&] { return !t.ScreenContains("Dialogs/Calc"); }, 3000));
    t.Send(Key::Alt('x'));
    EXPECT_TRUE(t.WaitExit(3000).Ok());
}

}   // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/tv/fixture.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/windows/window.h"

namespace {

struct TEditor : TView {
    TEditor(const TRect& r) : TView(r) {
        Options |= ofSelectable;
        State |= sfCursorVis;
    }
};

TEST(Cursor, FollowsTheFocusedViewAndHidesWhenCovered) {
    TTestApp t;
    auto* w = new TWindow(TRect(10, 5, 40, 15), "Edit", 1);
    auto* e = new TEditor(TRect(1, 1, 29, 9));
    w->Insert(e);
    DeskTop->Insert(w);
    e->SetCursor(3, 2);
    t.Driver.PushKey('x');
    t.Pump();
    EXPECT_TRUE(t.Driver.CursorVisible);
    // Window at desktop (10,5), the editor one in, the cursor (3,2) in it; the desktop starts on row 1.
    EXPECT_EQ(t.Driver.CursorX, 10 + 1 + 3);
    EXPECT_EQ(t.Driver.CursorY, 1 + 5 + 1 + 2);
    e->BlockCursor();
    EXPECT_TRUE(t.Driver.CursorBlock);

    // A window in front over the cursor cell hides it.
    auto* cover = new TWindow(TRect(12, 6, 30, 12), "Over", 2);
    DeskTop->Insert(cover);
    t.Driver.PushKey('x');
    t.Pump();
    EXPECT_FALSE(t.Driver.CursorVisible);
    cover->Hide();
    w->Select();
    t.Driver.PushKey('x');
    t.Pump();
    EXPECT_TRUE(t.Driver.CursorVisible);
    e->HideCursor();
    EXPECT_FALSE(t.Driver.CursorVisible);
}

TEST(Suspend, GivesTheTerminalBackAndTakesItAgain) {
    TTestApp t;
    auto* w = new TWindow(TRect(0, 0, 20, 8), "W", 1);
    DeskTop->Insert(w);
    HideMouse();
    HideMouse();
    ShowMouse();
    EXPECT_EQ(MouseHideCount(), 1);
    ShowMouse();
    t.App->Suspend();
    EXPECT_FALSE(t.Driver.Started);
    EXPECT_EQ(t.Driver.Stops, 1);
    // The shell ran in a smaller terminal, which cleared the screen.
    t.Driver.Width = 50;
    t.Driver.Height = 20;
    t.App->Resume();
    EXPECT_TRUE(t.Driver.Started);
    EXPECT_EQ(t.App->Size, (TPoint{50, 20}));
    EXPECT_EQ(DeskTop->GetBounds(), TRect(0, 1, 50, 19));
    EXPECT_EQ(CharAt(0, 1), '\xC9');   // the window is drawn again
    EXPECT_EQ(CharAt(30, 10), '\xB0');   // and the desktop around it
}

TEST(TileAndCascade, LayTheTileableWindowsOut) {
    TTestApp t;
    TWindow* ws[3];
    for (int i = 0; i < 3; ++i) {
        ws[i] = new TWindow(TRect(i, i, 30 + i, 10 + i), "W", static_cast<int16_t>(i + 1));
        ws[i]->Options |= ofTileable;
        DeskTop->Insert(ws[i]);
    }
    auto* fixedOne = new TWindow(TRect(60, 15, 78, 21), "Fixed", 4);   // not tileable
    DeskTop->Insert(fixedOne);
    TEvent e = MakeCommandEvent(evCommand, cmTile);
    t.App->HandleEvent(e);
    EXPECT_EQ(e.What, evNothing);
    // 3 windows on 80x23: two columns, the first holding one window.
    EXPECT_EQ(ws[0]->GetBounds(), TRect(0, 0, 40, 23));
    EXPECT_EQ(ws[1]->GetBounds(), TRect(40, 0, 80, 11));
    EXPECT_EQ(ws[2]->GetBounds(), TRect(40, 11, 80, 23));
    EXPECT_EQ(fixedOne->GetBounds(), TRect(60, 15, 78, 21));

    e = MakeCommandEvent(evCommand, cmCascade);
    t.App->HandleEvent(e);
    // The top window (the last inserted tileable) furthest in.
    EXPECT_EQ(ws[2]->GetBounds(), TRect(2, 2, 80, 23));
    EXPECT_EQ(ws[1]->GetBounds(), TRect(1, 1, 80, 23));
    EXPECT_EQ(ws[0]->GetBounds(), TRect(0, 0, 80, 23));
}

}   // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/tv/fixture.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/windows/scrollbar.h"
#include "platform/tv/windows/scroller.h"
#include "platform/tv/windows/window.h"

namespace {

// A window with a vertical keyboard bar and a scroller over a 100-line text.
struct TScrollTest : ::testing::Test {
    TTestApp T;
    TWindow* W = nullptr;
    TScrollBar* Bar = nullptr;
    TScroller* S = nullptr;
    int Changes = 0;

    struct TCountingWindow : TWindow {
        TCountingWindow(int& changes) : TWindow(TRect(0, 0, 40, 12), "T", 1), Changes(changes) {}
        void HandleEvent(TEvent& e) override {
            if (e.What == evBroadcast && e.Command == cmScrollBarChanged) ++Changes;
            TWindow::HandleEvent(e);
        }
        int& Changes;
    };

    void SetUp() override {
        W = new TCountingWindow(Changes);
        Bar = W->StandardScrollBar(sbVertical | sbHandleKeyboard);
        TRect r = W->GetExtent();
        r.Grow(-1, -1);
        S = new TScroller(r, nullptr, Bar);
        W->Insert(S);
        S->SetLimit(38, 100);   // 10 rows visible
        DeskTop->Insert(W);
    }
    void Key(uint16_t key) {
        T.Driver.PushKey(key);
        T.Pump();
    }
};

TEST_F(TScrollTest, LimitSetsTheBarRange) {
    EXPECT_EQ(Bar->GetBounds(), TRect(39, 1, 40, 11));
    EXPECT_EQ(Bar->Min, 0);
    EXPECT_EQ(Bar->Max, 90);
    EXPECT_EQ(Bar->PgStep, 9);
    EXPECT_EQ(Bar->ArStep, 1);
}

TEST_F(TScrollTest, KeysMoveTheValueWithinTheRange) {
    struct TStep {
        uint16_t key;
        int value;
    } steps[] = {
        {kbDown, 1},  {kbDown, 2},  {kbPgDn, 11}, {kbUp, 10},      {kbCtrlPgDn, 90},
        {kbDown, 90}, {kbPgDn, 90}, {kbPgUp, 81}, {kbCtrlPgUp, 0}, {kbUp, 0},
    };
    for (auto s : steps) {
        Key(s.key);
        EXPECT_EQ(Bar->Value, s.value) << std::hex << s.key;
        EXPECT_EQ(S->Delta.Y, s.value);
    }
    // Only real changes are broadcast: 1, 2, 11, 10, 90, 81, 0.
    EXPECT_EQ(Changes, 7);
}

TEST_F(TScrollTest, ThumbFollowsTheValue) {
    // The bar is screen column 39, rows 2..11: arrows at both ends.
    EXPECT_EQ(CharAt(39, 2), '\x1E');
    EXPECT_EQ(CharAt(39, 11), '\x1F');
    EXPECT_EQ(CharAt(39, 3), '\xFE');   // value 0: thumb at the top
    EXPECT_EQ(AttrAt(39, 4), 0x31);   // page area in the blue window's colours
    Key(kbCtrlPgDn);
    EXPECT_EQ(CharAt(39, 3), '\xB1');
    EXPECT_EQ(CharAt(39, 10), '\xFE');
}

TEST_F(TScrollTest, MouseOnArrowsPagesAndThumb) {
    T.Driver.PushClick(39, 11);   // down arrow
    T.Pump();
    EXPECT_EQ(Bar->Value, 1);
    T.Driver.PushClick(39, 8);   // page area below the thumb
    T.Pump();
    EXPECT_EQ(Bar->Value, 10);
    T.Driver.PushClick(39, 2);   // up arrow
    T.Pump();
    EXPECT_EQ(Bar->Value, 9);
    // Drag the thumb (row 3 for value 9? find it) to the bottom of the track.
    int thumb = 3;
    while (thumb < 11 && CharAt(39, thumb) != '\xFE') ++thumb;
    T.Driver.PushMouse(TRawInput::MouseDown, 39, thumb, mbLeftButton);
    T.Driver.PushMouse(TRawInput::MouseMove, 39, 10, mbLeftButton);
    T.Driver.PushMouse(TRawInput::MouseUp, 39, 10, 0);
    T.Pump();
    EXPECT_EQ(Bar->Value, 90);
}

TEST_F(TScrollTest, HeldArrowRepeatsUntilReleased) {
    T.Driver.PushMouse(TRawInput::MouseDown, 39, 11, mbLeftButton);
    T.Driver.PushPause(RepeatDelay * 55 + 2 * 55);   // the first repeat, then one a tick
    T.Driver.PushMouse(TRawInput::MouseUp, 39, 11, 0);
    T.Driver.PushPause(1000);
    T.Driver.PushKey('x');
    T.Pump();
    EXPECT_EQ(Bar->Value, 4);   // the press and three repeats; none after the release
}

TEST_F(TScrollTest, WheelOverTheTextScrollsThreeLines) {
    T.Driver.PushWheel(10, 5, mwDown);
    T.Pump();
    EXPECT_EQ(Bar->Value, 3);
    EXPECT_EQ(S->Delta.Y, 3);
    T.Driver.PushWheel(10, 5, mwUp);
    T.Driver.PushWheel(10, 5, mwUp);
    T.Pump();
    EXPECT_EQ(Bar->Value, 0);
}

TEST(Scroller, WithoutBarsKeepsDeltaWithinTheLimit) {
    TTestApp t;
    auto* s = new TScroller(TRect(0, 0, 10, 5), nullptr, nullptr);
    DeskTop->Insert(s);
    s->SetLimit(30, 20);
    s->ScrollTo(5, 7);
    EXPECT_EQ(s->Delta, (TPoint{5, 7}));
    s->ScrollTo(100, -4);
    EXPECT_EQ(s->Delta, (TPoint{20, 0}));
}

TEST(ScrollBar, ParamsAreKeptConsistent) {
    TScrollBar b(TRect(0, 0, 1, 10));
    b.SetParams(50, 10, 5, 3, 1);   // max below min: the range collapses to the minimum
    EXPECT_EQ(b.Min, 10);
    EXPECT_EQ(b.Max, 10);
    EXPECT_EQ(b.Value, 10);
    b.SetRange(0, 20);
    b.SetValue(25);
    EXPECT_EQ(b.Value, 20);
    b.SetValue(-3);
    EXPECT_EQ(b.Value, 0);
}

}   // namespace

// SPDX-License-Identifier: MIT
// The mouse options dialog through EditMouseOptions on the headless
// screen with the fake clock: its picture, the interval following the
// scroll bar and the test line judged by it, Cancel and OK.
#include "utilities/utilities.h"

#include "platform/tv/system/eventqueue.h"
#include "tests/tv/rows.h"
#include "tests/tv/widgets.h"

namespace {

// The dialog stands at screen columns 23-56, rows 6-17; its test line at
// row 9 from column 26, the scroll bar under it at row 10.
const int testX = 26, testY = 9;

class MouseOptionsTest : public WidgetTest {
protected:
    void SetUp() override {
        Start();
        DoubleDelay = 8;
        MouseReverse = false;
    }
    void TearDown() override {
        DoubleDelay = 8;
        MouseReverse = false;
        WidgetTest::TearDown();
    }
};

TEST_F(MouseOptionsTest, Picture) {
    std::string shown;
    uint8_t testLine = 0, focusedLabel = 0;
    Probe([&] {
        shown = ScreenRows(23, 6, 34, 12);
        testLine = AttrAt(testX, testY);
        focusedLabel = AttrAt(26, 8);
    });
    Key(kbEsc);
    EditMouseOptions();
    EXPECT_EQ(shown,
              "╔═[■]════ Mouse options ═════════╗\n"
              "║                                ║\n"
              "║  Mouse double click            ║\n"
              "║  Fast       Medium      Slow   ║\n"
              "║  ◄▒▒▒▒▒▒▒▒▒■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►   ║\n"
              "║                                ║\n"
              "║   [ ] Reverse mouse buttons    ║\n"
              "║                                ║\n"
              "║                                ║\n"
              "║           OK    ▄   Cancel  ▄  ║\n"
              "║         ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ║\n"
              "╚════════════════════════════════╝\n");
    EXPECT_EQ(testLine, AppColor(38));
    EXPECT_EQ(focusedLabel, AppColor(40)) << "the bar has the focus: its label is lit";
}

TEST_F(MouseOptionsTest, TheIntervalFollowsTheBarAndCancelPutsItBack) {
    uint16_t atLeft = 0, atRight = 0;
    uint8_t sameTick = 0, tickApart = 0;
    Key(kbEnd);
    Probe([&] { atRight = DoubleDelay; });
    Key(kbHome);
    Probe([&] { atLeft = DoubleDelay; });
    Click(testX, testY);
    Click(testX + 5, testY);   // another place: no double click
    Click(testX + 5, testY);   // the same place in the same tick: one
    Probe([&] { sameTick = AttrAt(testX, testY); });
    Click(testX, testY);
    Driver.PushPause(55);
    Click(testX, testY);   // a tick later: too slow at 1 tick
    Probe([&] { tickApart = AttrAt(testX, testY); });
    Key(kbEsc);
    EditMouseOptions();
    EXPECT_EQ(atRight, 20);
    EXPECT_EQ(atLeft, 1);
    EXPECT_EQ(sameTick, AppColor(39)) << "toggled";
    EXPECT_EQ(tickApart, AppColor(39)) << "not toggled back";
    EXPECT_EQ(DoubleDelay, 8) << "Cancel restores the interval";
    EXPECT_FALSE(MouseReverse);
}

TEST_F(MouseOptionsTest, CancelLeavesTheButtonsOKSwapsThem) {
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        bool Reversed;
        uint16_t Delay;
    } cases[] = {
        {"moved and ticked, then Cancel", {kbRight, kbAltR, kbEsc}, false, 8},
        {"ticked, close icon", {kbAltR}, false, 8},   // the icon is clicked below
        {"moved and ticked, then OK", {kbRight, kbRight, kbAltR, kbAltK}, true, 10},
        {"OK keeps the last interval", {kbLeft, kbEnter}, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DoubleDelay = 8;
        MouseReverse = false;
        for (uint16_t k : c.Keys) Key(k);
        if (c.Keys.size() == 1) Click(25, 6);
        EditMouseOptions();
        EXPECT_EQ(MouseReverse, c.Reversed);
        EXPECT_EQ(DoubleDelay, c.Delay);
    }
    // A physical right press now acts as the left one; the dialog shows the box ticked.
    MouseReverse = true;
    Driver.PushMouse(TRawInput::MouseDown, 40, 2, mbRightButton);
    TEvent e;
    do App->GetEvent(e);
    while (e.What == evNothing);
    EXPECT_EQ(e.What, evMouseDown);
    EXPECT_EQ(e.Buttons, mbLeftButton);
    Driver.PushMouse(TRawInput::MouseUp, 40, 2, 0);
    Pump();
    std::string box;
    Probe([&] { box = ScreenText(27, 12, 5); });
    Key(kbEsc);
    EditMouseOptions();
    EXPECT_EQ(box, "[X] R");
}

}   // namespace

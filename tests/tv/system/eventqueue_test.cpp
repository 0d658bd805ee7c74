// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/tv/fixture.h"
#include "platform/tv/system/eventqueue.h"

namespace {

// Checks how scripted mouse, wheel and key input turns into events. A test pushes raw reports and
// pauses to the headless driver, then takes events one at a time with Next or ReadInput. Time
// comes from a fake clock, so the pauses decide double clicks exactly, in ticks of 55 ms. Driver,
// clock and mouse settings are global state, which SetUp puts in place before each fixture test;
// the key-code test needs none of it.
struct TQueueTest : ::testing::Test {
    THeadlessDriver Driver{80, 25, 16};
    void SetUp() override {
        pc::UseFakeClock(true);
        SetDriver(&Driver);
        Driver.Start();
        InitEvents();
        MouseReverse = false;
        DoubleDelay = 8;
    }
    void TearDown() override {
        MouseReverse = false;
        // The global driver pointer must let go of Driver, a fixture member that dies after this
        // call.
        SetDriver(nullptr);
        pc::UseFakeClock(false);
    }
    // Reads until an event comes, so call it only while the script or a held button still has one
    // to give; an auto-repeat counts as an event too.
    TEvent Next() {
        TEvent e;
        while (ReadInput(e, 50) == inNothing) {
        }
        return e;
    }
    // A press and release at (x, y), then the time until the next one.
    void Click(int x, int y, int pauseMs, uint8_t button = mbLeftButton) {
        Driver.PushMouse(TRawInput::MouseDown, x, y, button);
        Driver.PushMouse(TRawInput::MouseUp, x, y, 0);
        Driver.PushPause(pauseMs);
    }
};

TEST_F(TQueueTest, DoubleClickNeedsSameButtonSamePlaceWithinDoubleDelay) {
    struct TCase {
        int pauseMs;
        int x2;
        uint8_t button2;
        bool isDouble;
    } cases[] = {
        {7 * 55, 10, mbLeftButton, true},   // one tick less than DoubleDelay
        {8 * 55, 10, mbLeftButton, false},   // DoubleDelay ticks: too late
        {100, 11, mbLeftButton, false},   // another place
        {100, 10, mbRightButton, false},   // another button
    };
    for (auto c : cases) {
        // Forgets the last press. Without this the single press ending the second case would pair
        // with the one opening the third: same button, same place, no pause between.
        InitEvents();
        Driver.PushMouse(TRawInput::MouseDown, 10, 5, mbLeftButton);
        Driver.PushMouse(TRawInput::MouseUp, 10, 5, 0);
        Driver.PushPause(c.pauseMs);
        Driver.PushMouse(TRawInput::MouseDown, c.x2, 5, c.button2);
        TEvent first = Next();
        EXPECT_EQ(first.What, evMouseDown);
        EXPECT_FALSE(first.Double());
        EXPECT_EQ(Next().What, evMouseUp);
        TEvent second = Next();
        EXPECT_EQ(second.What, evMouseDown);
        EXPECT_EQ(second.Double(), c.isDouble) << c.pauseMs << " " << c.x2;
        // Released and read here, so that no button stays down and no event is left over for the
        // next case.
        Driver.PushMouse(TRawInput::MouseUp, c.x2, 5, 0);
        Next();
    }
    // A third quick press starts a new click rather than a second double.
    InitEvents();
    for (int i = 0; i < 3; ++i) Click(3, 3, 55);
    bool doubles[3];
    for (bool& d : doubles) {
        d = Next().Double();
        Next();
    }
    EXPECT_FALSE(doubles[0]);
    EXPECT_TRUE(doubles[1]);
    EXPECT_FALSE(doubles[2]);
}

TEST_F(TQueueTest, DoubleDelayCanBeChanged) {
    DoubleDelay = 2;
    Click(1, 1, 3 * 55);
    Click(1, 1, 0);
    EXPECT_FALSE(Next().Double());
    Next();
    EXPECT_FALSE(Next().Double());
    Next();
    // At one tick both presses must fall in the same tick.
    DoubleDelay = 1;
    InitEvents();
    // One tick to the second press is not below a delay of 1; no tick to the third is.
    Click(1, 1, 55);
    Click(1, 1, 0);
    Click(1, 1, 0);
    bool doubles[3];
    for (bool& d : doubles) {
        d = Next().Double();
        Next();
    }
    EXPECT_FALSE(doubles[0]);
    EXPECT_FALSE(doubles[1]) << "a tick later";
    EXPECT_TRUE(doubles[2]) << "in the same tick";
}

TEST_F(TQueueTest, MouseReverseSwapsTheButtons) {
    MouseReverse = true;
    Driver.PushMouse(TRawInput::MouseDown, 1, 1, mbLeftButton);
    Driver.PushMouse(TRawInput::MouseUp, 1, 1, 0);
    Driver.PushMouse(TRawInput::MouseDown, 1, 1, mbRightButton);
    EXPECT_EQ(Next().Buttons, mbRightButton);
    EXPECT_EQ(Next().Buttons, 0);
    EXPECT_EQ(Next().Buttons, mbLeftButton);
}

TEST_F(TQueueTest, AutoRepeatWhileHeldAndOnlyThen) {
    Driver.PushMouse(TRawInput::MouseDown, 4, 4, mbLeftButton);
    EXPECT_EQ(Next().What, evMouseDown);
    uint64_t pressed = pc::Milliseconds();
    TEvent e = Next();
    EXPECT_EQ(e.What, evMouseAuto);
    // Exact to the millisecond though Next waits in steps of 50: the first repeat is due
    // RepeatDelay ticks after the press, the second one tick later.
    EXPECT_EQ(pc::Milliseconds() - pressed, RepeatDelay * 55u);
    EXPECT_EQ(e.Where, (TPoint{4, 4}));
    EXPECT_EQ(e.Buttons, mbLeftButton);
    EXPECT_EQ(Next().What, evMouseAuto);
    EXPECT_EQ(pc::Milliseconds() - pressed, (RepeatDelay + 1) * 55u);
    Driver.PushMouse(TRawInput::MouseUp, 4, 4, 0);
    EXPECT_EQ(Next().What, evMouseUp);
    TEvent none;
    // One wait of 50 ms is shorter than a 55 ms tick and could miss a repeat, so twenty are made.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ReadInput(none, 50), inNothing);
}

// A press whose release the terminal never reported: the next key ends it.
TEST_F(TQueueTest, KeyWhileHeldEndsThePressFirst) {
    Driver.PushMouse(TRawInput::MouseDown, 4, 4, mbLeftButton);
    Driver.PushKey(kbF9);
    EXPECT_EQ(Next().What, evMouseDown);
    TEvent e = Next();
    // No release was scripted: the key brings one about at the last known place, and is itself
    // kept back for the next read.
    EXPECT_EQ(e.What, evMouseUp);
    EXPECT_EQ(e.Where, (TPoint{4, 4}));
    EXPECT_EQ(e.Buttons, 0);
    e = Next();
    EXPECT_EQ(e.What, evKeyDown);
    EXPECT_EQ(e.KeyCode, kbF9);
    EXPECT_EQ(MouseButtons, 0);
    TEvent none;
    EXPECT_EQ(ReadInput(none, 50 * 20), inNothing) << "no auto-repeat after it";
}

TEST_F(TQueueTest, WheelKeysAndReportsOutsideTheScreen) {
    Driver.PushWheel(7, 8, -1);
    Driver.PushWheel(7, 8, 1);
    Driver.PushKey(kbF9, kbLeftShift);
    // Clamped to the 80x25 screen: column 500 becomes 79 and row -3 becomes 0.
    Driver.PushMouse(TRawInput::MouseMove, 500, -3, 0);
    TEvent e = Next();
    EXPECT_EQ(e.What, evMouseWheel);
    EXPECT_EQ(e.Wheel, mwUp);
    EXPECT_EQ(e.Where, (TPoint{7, 8}));
    EXPECT_EQ(Next().Wheel, mwDown);
    e = Next();
    EXPECT_EQ(e.What, evKeyDown);
    EXPECT_EQ(e.KeyCode, kbF9);
    EXPECT_EQ(e.ControlKeyState, kbLeftShift);
    e = Next();
    EXPECT_EQ(e.What, evMouseMove);
    EXPECT_EQ(e.Where, (TPoint{79, 0}));
}

TEST(KeyCodes, AltAndCtrlLetters) {
    struct TCase {
        char c;
        uint16_t alt;
        // The low byte is the letter's place in the alphabet: x is the 24th, 0x18, and m the 13th,
        // 0x0D. Small and capital x share one code.
        uint16_t ctrl;
    } cases[] = {
        {'x', kbAltX, 0x2D18}, {'X', kbAltX, 0x2D18}, {'m', kbAltM, 0x320D},
        {'c', kbAltC, 0x2E03}, {'o', kbAltO, 0x180F}, {'q', kbAltQ, 0x1011},
    };
    for (auto c : cases) {
        EXPECT_EQ(GetAltCode(c.c), c.alt) << c.c;
        EXPECT_EQ(GetAltChar(c.alt), c.c & ~0x20);
        EXPECT_EQ(GetCtrlCode(c.c), c.ctrl);
    }
    EXPECT_EQ(GetAltCode('1'), 0);
    EXPECT_EQ(GetAltChar(kbF1), 0);
    EXPECT_EQ(GetAltChar(kbEnter), 0);
    EXPECT_EQ(GetCtrlCode('!'), 0);
}

}   // namespace

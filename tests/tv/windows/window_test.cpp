// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/tv/fixture.h"
#include "platform/tv/background.h"
#include "platform/tv/windows/frame.h"
#include "platform/tv/windows/window.h"

namespace {

struct TWindowTest : ::testing::Test {
    TTestApp T;
    TWindow* W = nullptr;
    void SetUp() override {
        W = new TWindow(TRect(10, 5, 40, 15), "Notes", 1);
        DeskTop->Insert(W);
    }
    // Runs a window command through the desktop, as a menu would send it.
    void Command(uint16_t command) {
        TEvent e = MakeCommandEvent(evCommand, command);
        DeskTop->HandleEvent(e);
    }
};

TEST_F(TWindowTest, DrawsActiveFrameWithTitleAndIcons) {
    // Desktop row 5 is screen row 6.
    std::string top = ScreenText(10, 6, 30);
    EXPECT_EQ(top[0], '\xC9');
    EXPECT_EQ(top.substr(2, 3), "[\xFE]");
    EXPECT_EQ(top.substr(25, 3), "[\x18]");
    EXPECT_EQ(top[29], '\xBB');
    EXPECT_NE(top.find(" Notes "), std::string::npos);
    EXPECT_EQ(top[23], '1');   // the number, left of the zoom icon
    EXPECT_EQ(AttrAt(10, 6), 0x1F);   // active frame: blue window entry 2
    EXPECT_EQ(AttrAt(13, 6), 0x1A);   // icons: entry 3
    EXPECT_EQ(CharAt(10, 15), '\xC8');
    EXPECT_EQ(ScreenText(38, 15, 2), "\xC4\xD9");   // the resize corner
    EXPECT_EQ(AttrAt(40, 7), 0x08);   // shadow

    // A second window takes the focus: the first one's frame turns passive.
    auto* other = new TWindow(TRect(50, 2, 70, 8), "Other", 2);
    DeskTop->Insert(other);
    EXPECT_EQ(CharAt(10, 6), '\xDA');
    EXPECT_EQ(AttrAt(10, 6), 0x17);
    EXPECT_EQ(ScreenText(12, 6, 3), "\xC4\xC4\xC4");   // no icons while passive
    EXPECT_EQ(DeskTop->Current, other);
}

TEST_F(TWindowTest, AUtf8TitleIsCentredByItsColumns) {
    W->Title = Utf8Str("Глава 中文");   // nine columns, seventeen bytes
    W->Frame->DrawView();
    const TScreenCell* row = &pc::CellAt(10, 6);
    // Thirty columns: the title from (30 - 9) / 2 = 10, between blanks.
    EXPECT_EQ(row[9].Char, ' ');
    EXPECT_EQ(row[10].TextBytes(), "Г");
    EXPECT_EQ(row[16].TextBytes(), "中");
    EXPECT_EQ(row[17].Wide, cwTrail);
    EXPECT_EQ(row[19].Wide, cwTrail);
    EXPECT_EQ(row[20].Char, ' ');
    EXPECT_EQ(row[21].Char, 0xCD);
}

TEST_F(TWindowTest, ResizeCommandMovesAndGrowsByKeys) {
    T.Driver.PushKey(kbRight);
    T.Driver.PushKey(kbRight);
    T.Driver.PushKey(kbDown);
    T.Driver.PushKey(kbRight, kbLeftShift);   // Shift: grow
    T.Driver.PushKey(kbDown, kbLeftShift);
    T.Driver.PushKey(kbEnter);
    Command(cmResize);
    EXPECT_EQ(W->GetBounds(), TRect(12, 6, 43, 17));
    EXPECT_EQ(CharAt(12, 7), '\xC9');   // drawn at the new place
    EXPECT_EQ(CharAt(10, 6), '\xB0');   // the old place shows the desktop again

    // Esc puts it back where the command found it.
    T.Driver.PushKey(kbLeft);
    T.Driver.PushKey(kbUp, kbLeftShift);
    T.Driver.PushKey(kbEsc);
    Command(cmResize);
    EXPECT_EQ(W->GetBounds(), TRect(12, 6, 43, 17));

    // Never smaller than the minimum, never wholly outside the desktop.
    for (int i = 0; i < 40; ++i) T.Driver.PushKey(kbLeft, kbLeftShift);
    for (int i = 0; i < 40; ++i) T.Driver.PushKey(kbUp, kbLeftShift);
    for (int i = 0; i < 100; ++i) T.Driver.PushKey(kbRight);
    T.Driver.PushKey(kbEnter);
    Command(cmResize);
    EXPECT_EQ(W->Size, minWinSize);
    EXPECT_LT(W->Origin.X, 80);
    EXPECT_GE(W->Origin.X + W->Size.X, 1);
}

TEST_F(TWindowTest, ZoomFillsTheDesktopAndComesBack) {
    Command(cmZoom);
    EXPECT_EQ(W->GetBounds(), DeskTop->GetExtent());
    EXPECT_EQ(ScreenText(75, 1, 3), "[\x12]");   // the unzoom icon
    Command(cmZoom);
    EXPECT_EQ(W->GetBounds(), TRect(10, 5, 40, 15));
    // Without the flag the window does not zoom.
    W->Flags &= ~wfZoom;
    Command(cmZoom);
    EXPECT_EQ(W->GetBounds(), TRect(10, 5, 40, 15));
}

TEST_F(TWindowTest, CloseDestroysItAndEnabledCommandsFollowTheSelection) {
    EXPECT_TRUE(TView::CommandEnabled(cmZoom));
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
    Command(cmClose);
    EXPECT_EQ(DeskTop->Current, nullptr);
    EXPECT_EQ(DeskTop->First(), static_cast<TView*>(DeskTop->Background));
    EXPECT_FALSE(TView::CommandEnabled(cmZoom));
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_EQ(CharAt(10, 6), '\xB0');
}

TEST_F(TWindowTest, CloseInAModalLoopEndsItWithCancel) {
    auto* dialogLike = new TWindow(TRect(0, 0, 20, 8), "Modal", wnNoNumber);
    T.Driver.PushKey('x');
    TEvent close = MakeCommandEvent(evCommand, cmClose);
    T.App->PutEvent(close);
    // cmClose in the loop: the window asks for cmCancel, which something must end on.
    struct TEnder : TView {
        TEnder() : TView(TRect(0, 0, 0, 0)) { Options |= ofPostProcess; }
        void HandleEvent(TEvent& e) override {
            if (e.What == evCommand && e.Command == cmCancel) {
                EndModal(cmCancel);
                ClearEvent(e);
            }
        }
    };
    dialogLike->Insert(new TEnder);
    EXPECT_EQ(DeskTop->ExecView(dialogLike), cmCancel);
    EXPECT_EQ(dialogLike->Owner, nullptr);
    delete dialogLike;
}

TEST_F(TWindowTest, FrameMouseMovesResizesAndCloses) {
    // Drag the title bar from (20,6) to (25,8).
    T.Driver.PushMouse(TRawInput::MouseDown, 20, 6, mbLeftButton);
    T.Driver.PushMouse(TRawInput::MouseMove, 23, 7, mbLeftButton);
    T.Driver.PushMouse(TRawInput::MouseMove, 25, 8, mbLeftButton);
    T.Driver.PushMouse(TRawInput::MouseUp, 25, 8, 0);
    T.Pump();
    EXPECT_EQ(W->GetBounds(), TRect(15, 7, 45, 17));
    // Drag the lower right corner (44, 17 on the screen) two left and one down.
    T.Driver.PushMouse(TRawInput::MouseDown, 44, 17, mbLeftButton);
    T.Driver.PushMouse(TRawInput::MouseMove, 42, 18, mbLeftButton);
    T.Driver.PushMouse(TRawInput::MouseUp, 42, 18, 0);
    T.Pump();
    EXPECT_EQ(W->GetBounds(), TRect(15, 7, 43, 18));
    // A press on the close icon released elsewhere does nothing; released on it, it closes.
    T.Driver.PushMouse(TRawInput::MouseDown, 18, 8, mbLeftButton);
    T.Driver.PushMouse(TRawInput::MouseUp, 30, 12, 0);
    T.Pump();
    EXPECT_EQ(DeskTop->Current, W);
    T.Driver.PushClick(18, 8);
    T.Pump();
    T.Driver.PushKey('z');   // one more turn of the loop serves the queued cmClose
    T.Pump();
    EXPECT_EQ(DeskTop->Current, nullptr);
}

TEST_F(TWindowTest, NextAndAltNumberSelectWindows) {
    auto* second = new TWindow(TRect(0, 0, 20, 8), "B", 2);
    auto* third = new TWindow(TRect(5, 5, 25, 13), "C", 3);
    DeskTop->Insert(second);
    DeskTop->Insert(third);
    ASSERT_EQ(DeskTop->Current, third);
    Command(cmNext);
    EXPECT_EQ(DeskTop->Current, W);
    EXPECT_EQ(DeskTop->First(), W);
    Command(cmNext);
    EXPECT_EQ(DeskTop->Current, second);
    T.Driver.PushKey(kbAlt3);
    T.Pump();
    EXPECT_EQ(DeskTop->Current, third);
    Command(cmPrev);   // the top one goes to the bottom
    EXPECT_NE(DeskTop->Current, third);
    EXPECT_EQ(DeskTop->Background->Prev(), third);
}

}   // namespace

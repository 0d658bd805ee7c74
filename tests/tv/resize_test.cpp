// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tests/tv/fixture.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/controls/statictext.h"
#include "platform/tv/windows/window.h"

namespace {

TEST(Resize, ApplicationDesktopAndWindowsFollowTheScreen) {
    TTestApp t;
    auto* full = new TWindow(DeskTop->GetExtent(), "Full", 1);
    auto* small = new TWindow(TRect(50, 10, 78, 20), "Small", 2);
    DeskTop->Insert(full);
    DeskTop->Insert(small);
    t.Driver.PushResize(60, 15);
    t.Driver.PushKey('x');
    t.Pump();
    EXPECT_EQ(t.App->GetBounds(), TRect(0, 0, 60, 15));
    EXPECT_EQ(DeskTop->GetBounds(), TRect(0, 1, 60, 14));
    EXPECT_EQ(full->GetBounds(), TRect(0, 0, 60, 13));
    // Kept whole and in view: moved left and up, its size kept.
    EXPECT_EQ(small->GetBounds(), TRect(32, 3, 60, 13));
    // The screen shows the new layout: the small window's frame at its new place.
    EXPECT_EQ(CharAt(32, 4), '\xC9');
    EXPECT_EQ(CharAt(59, 4), '\xBB');

    t.Driver.PushResize(100, 40);
    t.Driver.PushKey('x');
    t.Pump();
    EXPECT_EQ(full->GetBounds(), TRect(0, 0, 100, 38));
    // Back at its own place, now that there is room.
    EXPECT_EQ(small->GetBounds(), TRect(50, 10, 78, 20));
    EXPECT_EQ(ScreenText(0, 1, 1), "\xDA");   // the full window, passive behind the small one
}

TEST(Resize, TinyScreenAndBackDoesNotBreak) {
    TTestApp t;
    auto* full = new TWindow(DeskTop->GetExtent(), "Full", 1);
    auto* w = new TWindow(TRect(5, 5, 40, 15), "W", 2);
    DeskTop->Insert(full);
    DeskTop->Insert(w);
    for (auto [width, height] : {std::pair{1, 1}, {2, 1}, {1, 3}, {80, 25}}) {
        t.Driver.PushResize(width, height);
        t.Driver.PushKey(kbRight);
        t.Driver.PushWheel(0, 0, 1);
        t.Driver.PushClick(0, 0);
        t.Pump();
        EXPECT_EQ(t.App->Size, (TPoint{width, height}));
        EXPECT_GE(DeskTop->Size.Y, 0);
    }
    EXPECT_EQ(full->GetBounds(), DeskTop->GetExtent());
    EXPECT_EQ(DeskTop->GetBounds(), TRect(0, 1, 80, 24));
    // The other window was pushed into the corner, held at its least size
    // while the screen was tiny, and has its own size and place back.
    EXPECT_EQ(w->GetBounds(), TRect(5, 5, 40, 15));
    EXPECT_EQ(CharAt(5, 6), '\xC9');
    EXPECT_EQ(CharAt(39, 6), '\xBB');
    EXPECT_EQ(CharAt(79, 1), '\xBF');   // the full window, passive behind it
    EXPECT_EQ(CharAt(79, 23), '\xD9');
}

// A dialog is laid out for its size: a narrow screen moves it but must not
// squeeze its controls. A shrunk window moved or sized since keeps what it
// was given.
TEST(Resize, DialogsKeepTheirLayoutAndShrunkWindowsGrowBack) {
    TTestApp t;
    auto* box = new TDialog(TRect(20, 7, 60, 16), "Box");
    auto* text = new TStaticText(TRect(2, 2, 38, 4), "Text");
    box->Insert(text);
    auto* moved = new TWindow(TRect(0, 0, 50, 12), "Moved", 1);
    DeskTop->Insert(moved);
    DeskTop->Insert(box);
    t.Driver.PushResize(30, 8);
    t.Driver.PushKey('x');
    t.Pump();
    EXPECT_EQ(box->GetBounds(), TRect(0, 0, 40, 9));
    EXPECT_EQ(text->GetBounds(), TRect(2, 2, 38, 4));
    EXPECT_EQ(CharAt(0, 1), '\xC9') << "its corner in view";
    EXPECT_EQ(moved->Size, (TPoint{30, 6}));
    moved->MoveTo(0, 0);   // the same place: not a change
    moved->GrowTo(20, 6);   // the user's own size
    t.Driver.PushResize(80, 25);
    t.Driver.PushKey('x');
    t.Pump();
    EXPECT_EQ(box->GetBounds(), TRect(20, 7, 60, 16)) << "its own place again";
    EXPECT_EQ(moved->GetBounds(), TRect(0, 0, 20, 6));
    EXPECT_EQ(CharAt(59, 16), '\xBC') << "the dialog's frame whole again";
}

// A centred dialog is centred in every size; a dialog the user moved
// after a change keeps the place the user gave it.
TEST(Resize, CentredDialogsAreCentredAgainAndMovedOnesStay) {
    TTestApp t;
    auto* centred = new TDialog(TRect(0, 0, 36, 7), "Centred");
    centred->Options |= ofCentered;
    auto* placed = new TDialog(TRect(40, 14, 76, 21), "Placed");
    DeskTop->Insert(placed);
    DeskTop->Insert(centred);
    EXPECT_EQ(centred->GetBounds(), TRect(22, 8, 58, 15));
    struct {
        int Width, Height;
        TRect Centred, Placed;
    } steps[] = {
        {40, 12, TRect(2, 1, 38, 8), TRect(4, 3, 40, 10)},
        {30, 6, TRect(0, 0, 36, 7), TRect(0, 0, 36, 7)},
        {80, 25, TRect(22, 8, 58, 15), TRect(40, 14, 76, 21)},
        {120, 40, TRect(42, 15, 78, 22), TRect(40, 14, 76, 21)},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.Width) + "x" + std::to_string(s.Height));
        t.Driver.PushResize(s.Width, s.Height);
        t.Driver.PushKey('x');
        t.Pump();
        EXPECT_EQ(centred->GetBounds(), s.Centred);
        EXPECT_EQ(placed->GetBounds(), s.Placed);
    }
    t.Driver.PushResize(40, 12);
    t.Driver.PushKey('x');
    t.Pump();
    placed->MoveTo(1, 1);   // the user's own place
    t.Driver.PushResize(80, 25);
    t.Driver.PushKey('x');
    t.Pump();
    EXPECT_EQ(placed->GetBounds(), TRect(1, 1, 37, 8));
}

}   // namespace

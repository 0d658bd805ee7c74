#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/tv/window.h"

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
    EXPECT_EQ(small->GetBounds(), TRect(32, 3, 60, 13));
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
    // The other window was pushed into the corner and held at its least size.
    EXPECT_EQ(w->GetBounds(), TRect(TPoint{0, 0}, minWinSize));
    EXPECT_EQ(CharAt(0, 1), '\xC9');
    EXPECT_EQ(CharAt(79, 1), '\xBF');   // the full window, passive behind it
    EXPECT_EQ(CharAt(79, 23), '\xD9');
}

}  // namespace

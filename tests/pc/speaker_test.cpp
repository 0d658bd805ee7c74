// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/pc/clock.h"
#include "platform/pc/speaker.h"

namespace {

int Bells = 0;

TEST(Speaker, TonesKeepTheirDurationAndRingOnceEach) {
    pc::UseFakeClock(true);
    Bells = 0;
    pc::SetBellHook([] { ++Bells; });
    pc::Sound(800, 150);
    pc::Sound(600, 100);
    EXPECT_EQ(pc::Milliseconds(), 250u);
    EXPECT_EQ(Bells, 2);
    pc::Sound(0, 40);   // silence: a wait, no bell
    EXPECT_EQ(pc::Milliseconds(), 290u);
    EXPECT_EQ(Bells, 2);
    pc::SetBellHook(nullptr);
    pc::Sound(800, 10);   // no hook: still the wait
    EXPECT_EQ(pc::Milliseconds(), 300u);
    // The fake clock would otherwise stay on for later tests.
    pc::UseFakeClock(false);
}

}   // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include "platform/pc/speaker.h"
#include "tests/tv/fixture.h"

// Tones with no speaker to play them ring the terminal's bell, one a tone.
TEST(Bell, TonesRingTheDriversBell) {
    TTestApp t;
    pc::Sound(880, 100);
    pc::Sound(440, 100);
    EXPECT_EQ(t.Driver.Beeps, 2);
}

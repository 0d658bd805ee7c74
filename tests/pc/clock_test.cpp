// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/pc/clock.h"
#include "platform/pc/video.h"

namespace {

// Checks ticks, delays and time of day against a clock that stands still until AdvanceFakeClock or
// Delay moves it, which makes exact sums possible. The fixture switches that clock on for each of
// its tests and off again afterwards, because the last test measures a real wait and asserts that
// the fake is not in use.
class FakeClock : public ::testing::Test {
protected:
    void SetUp() override { pc::UseFakeClock(true); }
    void TearDown() override { pc::UseFakeClock(false); }
};

TEST_F(FakeClock, TicksAre55MsAndMoveOnlyWhenTold) {
    EXPECT_EQ(pc::Milliseconds(), 0u);
    // Ticks round down: 54 ms is still tick 0, 55 ms is tick 1, and 55 + 110 = 165 ms is tick 3.
    pc::AdvanceFakeClock(54);
    EXPECT_EQ(pc::TimerTicks(), 0u);
    pc::AdvanceFakeClock(1);
    EXPECT_EQ(pc::TimerTicks(), 1u);
    pc::Delay(110);
    EXPECT_EQ(pc::TimerTicks(), 3u);
    EXPECT_EQ(pc::Milliseconds(), 165u);
}

TEST_F(FakeClock, TimeOfDayIsTheSetTimePlusWhatPassedSince) {
    pc::AdvanceFakeClock(5000);   // before the setting: does not count
    pc::SetFakeTime(((13 * 60 + 5) * 60 + 7) * 1000 + 250);
    pc::TTimeOfDay t = pc::TimeOfDay();
    EXPECT_EQ(t.Hour, 13);
    EXPECT_EQ(t.Minute, 5);
    EXPECT_EQ(t.Second, 7);
    EXPECT_EQ(t.Hundredths, 25);
    pc::Delay(1000);
    EXPECT_EQ(pc::TimeOfDay().Second, 8);
    // Ten ms before midnight plus 20 ms wraps to 10 ms into the next day, which is one hundredth.
    pc::SetFakeTime(24ull * 3600 * 1000 - 10);
    pc::AdvanceFakeClock(20);
    t = pc::TimeOfDay();
    EXPECT_EQ(t.Hour, 0);
    EXPECT_EQ(t.Minute, 0);
    EXPECT_EQ(t.Second, 0);
    EXPECT_EQ(t.Hundredths, 1);
}

int Flushes = 0;

TEST_F(FakeClock, DelayShowsTheScreenFirst) {
    Flushes = 0;
    pc::SetFlushHook([] { ++Flushes; });
    pc::Delay(10);
    pc::SetFlushHook(nullptr);
    EXPECT_EQ(Flushes, 1);
}

TEST(RealClock, DelayWaitsAtLeastItsTime) {
    ASSERT_FALSE(pc::FakeClockInUse());
    const uint64_t start = pc::Milliseconds();
    pc::Delay(30);
    EXPECT_GE(pc::Milliseconds() - start, 30u);
    const pc::TTimeOfDay t = pc::TimeOfDay();
    EXPECT_LT(t.Hour, 24);
    EXPECT_LT(t.Minute, 60);
    // Second 60 is accepted, as a leap second can produce it.
    EXPECT_LT(t.Second, 61);
    EXPECT_LT(t.Hundredths, 100);
}

}   // namespace

// SPDX-License-Identifier: MIT
// The BIOS clock: timer ticks of 55 ms and the time of day. Tests replace
// the clock with a fake one that only moves when told (or when something
// waits on it), so timing-dependent views can be driven exactly.
#pragma once
#include <cstdint>

namespace pc {

uint32_t TimerTicks();   // ticks of 55 ms since the clock started
uint64_t Milliseconds();   // monotonic milliseconds
struct TTimeOfDay {
    uint16_t Hour, Minute, Second, Hundredths;
};
TTimeOfDay TimeOfDay();   // local time
void Delay(unsigned ms);   // blocks; with the fake clock, advances it
    // (sends the screen first: nothing draws meanwhile)

// The fake clock (tests only).
void UseFakeClock(bool on);
void SetFakeTime(uint64_t msSinceMidnight);
void AdvanceFakeClock(uint64_t ms);
bool FakeClockInUse();

}   // namespace pc

// SPDX-License-Identifier: MIT
// The BIOS clock on the monotonic and the wall clock.
//
// Ticks and milliseconds count from the first use of the clock. Turning the
// fake clock on starts it at 0 ms and midnight; it moves only through
// AdvanceFakeClock and Delay, and its time of day is the SetFakeTime value
// plus what it has moved since, wrapping at midnight.
#include "platform/pc/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/pc/video.h"

namespace pc {
namespace {

constexpr uint64_t MsPerDay = 24ull * 60 * 60 * 1000;

struct TFakeClock {
    bool On = false;
    uint64_t Elapsed = 0;   // ms since it was turned on
    uint64_t DayBase = 0;   // time of day set, ms since midnight
    uint64_t DayMark = 0;   // Elapsed when DayBase was set
};

TFakeClock& Fake() {
    static TFakeClock fake;
    return fake;
}

uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

}   // namespace

uint64_t Milliseconds() {
    if (Fake().On) return Fake().Elapsed;
    static const uint64_t start = MonotonicMs();
    return MonotonicMs() - start;
}

uint32_t TimerTicks() { return static_cast<uint32_t>(Milliseconds() / 55); }

TTimeOfDay TimeOfDay() {
    uint64_t ms;
    if (Fake().On) {
        ms = (Fake().DayBase + Fake().Elapsed - Fake().DayMark) % MsPerDay;
    } else {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        ms = ((static_cast<uint64_t>(local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
             static_cast<uint64_t>(now.tv_nsec) / 1000000;
    }
    const uint64_t seconds = ms / 1000;
    return TTimeOfDay{static_cast<uint16_t>(seconds / 3600), static_cast<uint16_t>(seconds / 60 % 60),
                      static_cast<uint16_t>(seconds % 60), static_cast<uint16_t>(ms % 1000 / 10)};
}

void Delay(unsigned ms) {
    // Nothing draws during a wait, so what is on the screen must be seen now.
    FlushScreen();
    if (Fake().On) {
        Fake().Elapsed += ms;
        return;
    }
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void UseFakeClock(bool on) {
    Fake() = TFakeClock{};
    Fake().On = on;
}

void SetFakeTime(uint64_t msSinceMidnight) {
    Fake().DayBase = msSinceMidnight % MsPerDay;
    Fake().DayMark = Fake().Elapsed;
}

void AdvanceFakeClock(uint64_t ms) { Fake().Elapsed += ms; }

bool FakeClockInUse() { return Fake().On; }

}   // namespace pc

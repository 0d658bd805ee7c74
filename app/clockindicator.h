// SPDX-License-Identifier: MIT
// The clock at the right end of the menu bar: "HH:MM:SS", redrawn whenever
// the second changes. Blank until its first update.
#pragma once
#include <cstdint>
#include <string>
#include "platform/dos/pstring.h"
#include "platform/tv/view.h"

// n in decimal, with a leading "0" when that makes it two characters.
std::string TwoDigits(unsigned n);

struct TDateTime {
    uint16_t Year, Month, Day, Hour, Minute, Second;
};

class TClockIndicator : public TView {
public:
    explicit TClockIndicator(const TRect& bounds);

    uint8_t RefreshInterval = 1;   // seconds
    TDateTime ShownTime{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    TString<10> TimeText;

    // Columns 71-79 of row 0 on 80x25: the last 9 columns of the top row;
    // none where they would cover the menu bar's titles.
    static TRect Place(const TRect& extent);
    void CalcBounds(TRect& bounds, TPoint delta) override;
    void Draw() override;
    virtual std::string FormatTime(unsigned h, unsigned m, unsigned s);
    virtual void Update();
    // Milliseconds until the time shown next changes: just past the next
    // second, so a wake-up there finds the new second.
    int NextChangeMs() const;
};

// SPDX-License-Identifier: MIT
// The free-memory figure at the right end of the status line, right-aligned
// and redrawn only when the figure changes.
#pragma once
#include <cstdint>
#include "platform/tv/view.h"

class TMemoryIndicator : public TView {
public:
    explicit TMemoryIndicator(const TRect& bounds);

    int32_t ShownFree = -1;   // the figure on screen; -1 when none is

    // Columns 70-78 of row 24 on 80x25: the last column stays the status
    // line's; none where they would cover its items.
    static TRect Place(const TRect& extent);
    void CalcBounds(TRect& bounds, TPoint delta) override;
    void Draw() override;
    void Update();
};

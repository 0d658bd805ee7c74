// The free-memory figure at the right end of the status line, right-aligned
// and redrawn only when the figure changes.
#pragma once
#include <cstdint>
#include "platform/tv/view.h"

class TMemoryIndicator : public TView {
public:
    explicit TMemoryIndicator(const TRect& bounds);

    int32_t ShownFree = 0;

    void Draw() override;
    void Update();
};

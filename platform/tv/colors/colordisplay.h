// SPDX-License-Identifier: MIT
// TColorDisplay: a sample of the colour being chosen, its text repeated
// over the whole view in that attribute (taken as it is, not through the
// palettes). A cmColorSet broadcast (InfoPtr to the attribute) changes it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/tv/view.h"

class TColorDisplay : public TView {
public:
    TColorDisplay(const TRect& bounds, std::string_view text);

    std::string Text;
    uint8_t Color = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
};

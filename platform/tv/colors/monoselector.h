// SPDX-License-Identifier: MIT
// TMonoSelector: the colour choice of a monochrome screen, four radio
// buttons for the attributes such a screen can show: "Normal" 07h,
// "Highlight" 0Fh, "Underline" 01h and "Inverse" 70h. Choosing one (its
// hot letter, a click, Space, or moving to it with the arrows) broadcasts
// its foreground and background to the owner as the colour selectors do;
// a cmColorSet broadcast marks the button of that attribute, or none.
#pragma once
#include <cstdint>
#include "platform/tv/controls/cluster.h"

class TMonoSelector : public TCluster {
public:
    explicit TMonoSelector(const TRect& bounds);

    static const uint8_t monoColors[4];
    static constexpr uint16_t noChoice = 0xFFFF;   // Value when the attribute is none of the four

    bool Mark(int item) override;
    void Press(int item) override;
    std::string_view Icon() const override { return " ( ) "; }
    char MarkChar() const override { return '\x07'; }
    void HandleEvent(TEvent& event) override;
    // Not part of a dialog's data: the colour dialog exchanges its palette.
    std::size_t DataSize() override { return 0; }
};

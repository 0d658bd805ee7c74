// SPDX-License-Identifier: MIT
// TDoubleClickTest: the test line of the mouse options dialog. A double
// click on it, judged by the interval in force, switches its colour between
// a label's normal and selected colours; every press on it is taken.
#pragma once
#include "platform/tv/controls/statictext.h"

class TDoubleClickTest : public TStaticText {
public:
    TDoubleClickTest(const TRect& bounds, std::string_view text);

    bool Toggled = false;

    void Draw() override;
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
};

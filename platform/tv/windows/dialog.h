// SPDX-License-Identifier: MIT
// TDialog: a gray window for controls, movable and closable by default (no
// zoom, no resize, no number). Esc asks for cmCancel; Enter, when no control
// took it, broadcasts cmDefault so that the default button presses. In a
// modal loop cmOK, cmCancel, cmYes and cmNo end the loop with that command;
// a dialog that is not modal lets them pass on. Cancelling is always valid.
#pragma once
#include "platform/tv/windows/window.h"

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string_view title);

    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;
};

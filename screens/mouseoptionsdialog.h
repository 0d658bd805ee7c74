// SPDX-License-Identifier: MIT
// TMouseOptionsDialog: the mouse options. Its scroll bar sets the
// double-click interval from 1 tick (left, fast) to 20 (right, slow) and
// DoubleDelay follows it at once, so the test line under it can be tried
// with the interval being set; Cancel (its button, Esc or the close icon)
// puts back the interval the dialog found. The check box "Reverse mouse
// buttons" is the dialog's data: one 16-bit word, bit 0 when ticked.
#pragma once
#include <cstdint>
#include "platform/tv/windows/dialog.h"

class TScrollBar;

class TMouseOptionsDialog : public TDialog {
public:
    TMouseOptionsDialog();

    TScrollBar* DelayBar;
    uint16_t SavedDelay;

    void HandleEvent(TEvent& event) override;
};

// SPDX-License-Identifier: MIT
// TControlsDialog: one of every dialog control: a static text, a label on
// an input line, a label on two check boxes, and the OK (default) and
// Cancel buttons. After it has run, Name and Styles give what was entered.
#pragma once
#include <string>
#include "platform/tv/windows/dialog.h"

class TInputLine;
class TCheckBoxes;

class TControlsDialog : public TDialog {
public:
    TControlsDialog();
    std::string Name() const;
    uint16_t Styles() const;   // bit 0 Bold, bit 1 Italic

private:
    TInputLine* NameLine;
    TCheckBoxes* StyleBoxes;
};

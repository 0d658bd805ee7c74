// SPDX-License-Identifier: MIT
// Message boxes: a small modal dialog with a text and a row of buttons.
// MessageBox centres a 40 by 9 box on the desktop (at its top left corner
// when the desktop is smaller); MessageBoxRect takes the bounds. The text fills the box less a margin of three columns on the left,
// two on the right, two rows above and three below (the button row), so a
// text that begins with character 3 is centred and long lines wrap. The
// buttons are 10 columns wide, two apart, in a row centred at the third row
// from the bottom; the first one is the default. The result is the command
// that ended the box: cmYes, cmNo, cmOK or cmCancel (Esc gives cmCancel).
// The text may be UTF-8 marked as such (Utf8Str), as a document's name is.
//
// Message boxes report low memory among other things, so they do not go
// through ValidView's low-memory refusal (that would call OutOfMemory, which
// shows a message box, again and again). With no application to run on,
// the result is cmCancel and nothing is shown.
#pragma once
#include <cstdint>
#include <string_view>
#include "platform/tv/system/objects.h"

enum : uint16_t {
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,
    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,
    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

uint16_t MessageBox(std::string_view text, uint16_t options);
uint16_t MessageBoxRect(const TRect& bounds, std::string_view text, uint16_t options);

// SPDX-License-Identifier: MIT
#include "screens/smalldialog.h"

#include "platform/tv/windows/dialog.h"
#include "platform/tv/controls/statictext.h"

// Builds a centred dialog with its text and hands it to the caller, who owns it.
TDialog* NewSmallDialog(int width, int height, std::string_view title, std::string_view text) {
    TRect r(0, 0, width, height);
    auto* dialog = new TDialog(r, title);
    dialog->Options |= ofCentered;
    dialog->Flags &= ~wfClose;
    r.Grow(-1, -1);
    // For 60 by 10 the text gets 58 columns and rows 1 to 5.
    r.B.Y -= 3;
    dialog->Insert(new TStaticText(r, text));
    return dialog;
}

// SPDX-License-Identifier: MIT
#include "platform/tv/dialogs/msgbox.h"
#include <algorithm>
#include <vector>
#include "platform/tv/controls/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/program.h"
#include "platform/tv/controls/statictext.h"

namespace {

const char* const titles[] = {"Warning", "Error", "Information", "Confirm"};

struct TButtonKind {
    uint16_t Flag;
    const char* Title;
    uint16_t Command;
};
// The order of the table is the order of the buttons from left to right, and the first one whose
// flag is set becomes the default.
const TButtonKind buttonKinds[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

const int buttonWidth = 10, buttonGap = 2;

// Where boxes run: the desktop, or the application before it has one.
TGroup* BoxHost() { return DeskTop ? static_cast<TGroup*>(DeskTop) : Application; }

}   // namespace

uint16_t MessageBoxRect(const TRect& bounds, std::string_view text, uint16_t options) {
    TGroup* host = BoxHost();
    if (!host) return cmCancel;
    auto* dialog = new TDialog(bounds, titles[options & 0x3]);
    dialog->Insert(new TStaticText(TRect(3, 2, dialog->Size.X - 2, dialog->Size.Y - 3), text));

    std::vector<TButton*> buttons;
    for (const TButtonKind& k : buttonKinds)
        if (options & k.Flag)
            buttons.push_back(
                new TButton(TRect(0, 0, buttonWidth, 2), k.Title, k.Command, buttons.empty() ? bfDefault : bfNormal));
    int n = static_cast<int>(buttons.size());
    int x = (dialog->Size.X - (n * buttonWidth + (n - 1) * buttonGap)) / 2;
    for (TButton* b : buttons) {
        dialog->Insert(b);
        b->MoveTo(x, dialog->Size.Y - 3);
        x += buttonWidth + buttonGap;
    }
    dialog->SelectNext(false);   // the first button

    uint16_t result = host->ExecView(dialog);
    delete dialog;
    return result;
}

uint16_t MessageBox(std::string_view text, uint16_t options) {
    TGroup* host = BoxHost();
    TRect r(0, 0, 40, 9);
    // Centred; on a screen too small for it, at the top left corner.
    if (host) r.Move(std::max(0, (host->Size.X - r.B.X) / 2), std::max(0, (host->Size.Y - r.B.Y) / 2));
    return MessageBoxRect(r, text, options);
}

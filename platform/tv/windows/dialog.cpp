// SPDX-License-Identifier: MIT
#include "platform/tv/windows/dialog.h"

// Adds key and command handling to a window so that it can run as a dialog. TWindow sees each
// event first, and one it cleared matches no case here. Esc and Enter are turned into new events
// and put back through PutEvent instead of being acted on directly, so the resulting command takes
// the normal route and ends the loop if the dialog is modal.
TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
    GrowMode = 0;
    Flags = wfMove | wfClose;
    Palette = wpGrayWindow;
}

TPalette& TDialog::GetPalette() const {
    static TPalette palette(std::string_view(cpGrayDialog, sizeof(cpGrayDialog) - 1));
    return palette;
}

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    switch (event.What) {
    case evKeyDown:
        if (event.KeyCode == kbEsc || event.KeyCode == kbEnter) {
            TEvent e = event.KeyCode == kbEsc ? MakeCommandEvent(evCommand, cmCancel)
                                              : MakeCommandEvent(evBroadcast, cmDefault);
            PutEvent(e);
            ClearEvent(event);
        }
        break;
    case evCommand:
        switch (event.Command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            if (State & sfModal) {
                EndModal(event.Command);
                ClearEvent(event);
            }
            break;
        }
        break;
    }
}

bool TDialog::Valid(uint16_t command) { return command == cmCancel || TWindow::Valid(command); }

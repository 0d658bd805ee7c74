// SPDX-License-Identifier: MIT
#include "screens/mouseoptionsdialog.h"

#include "platform/tv/controls/button.h"
#include "platform/tv/controls/checkboxes.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/controls/label.h"
#include "platform/tv/windows/scrollbar.h"
#include "screens/doubleclicktest.h"

// Lets the user set DoubleDelay with a scroll bar and try it on a test line. The bar's change
// broadcasts come back to HandleEvent, which copies its value to DoubleDelay; SavedDelay holds the
// old value for Cancel.
TMouseOptionsDialog::TMouseOptionsDialog() : TDialog(TRect(0, 0, 34, 12), "Mouse options") {
    Options |= ofCentered;

    DelayBar = new TScrollBar(TRect(3, 4, 30, 5));
    DelayBar->SetParams(1, 1, 20, 20, 1);
    DelayBar->Options |= ofSelectable;
    // Set before Insert: the bar has no owner yet, so this sends the dialog no change broadcast.
    DelayBar->SetValue(DoubleDelay);
    Insert(DelayBar);
    Insert(new TLabel(TRect(2, 2, 21, 3), "~M~ouse double click", DelayBar));
    Insert(new TDoubleClickTest(TRect(3, 3, 30, 4), "Fast       Medium      Slow"));
    Insert(new TCheckBoxes(TRect(3, 6, 30, 7), NewSItem("~R~everse mouse buttons")));
    SavedDelay = DoubleDelay;
    Insert(new TButton(TRect(9, 9, 19, 11), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(21, 9, 31, 11), "Cancel", cmCancel, bfNormal));
    SelectNext(false);
}

// Cancel is looked at before the base call, because TDialog ends the modal state on it and clears
// the event.
void TMouseOptionsDialog::HandleEvent(TEvent& event) {
    // Esc and the close icon arrive here as cmCancel too.
    if (event.What == evCommand && event.Command == cmCancel) DoubleDelay = SavedDelay;
    TDialog::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmScrollBarChanged && event.InfoPtr == DelayBar) {
        DoubleDelay = static_cast<uint16_t>(DelayBar->Value);
        ClearEvent(event);
    }
}

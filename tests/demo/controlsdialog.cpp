// SPDX-License-Identifier: MIT
#include "tests/demo/controlsdialog.h"

#include "platform/tv/controls/button.h"
#include "platform/tv/controls/checkboxes.h"
#include "platform/tv/controls/inputline.h"
#include "platform/tv/controls/label.h"
#include "platform/tv/controls/statictext.h"

// Lays out a fixed 46 by 15 dialog and keeps pointers to the two controls that hold input. The
// getters read those controls directly, so call them after the dialog has run but before it is
// deleted.
TControlsDialog::TControlsDialog() : TDialog(TRect(0, 0, 46, 15), "Controls") {
    Options |= ofCentered;
    Insert(new TStaticText(TRect(2, 2, 44, 3), "Every control of the framework."));
    NameLine = new TInputLine(TRect(11, 4, 41, 5), 30);
    Insert(NameLine);
    Insert(new TLabel(TRect(2, 4, 10, 5), "~N~ame", NameLine));
    // Item order sets the bits Styles returns: Bold first is 1, Italic 2, both ticked 3.
    StyleBoxes = new TCheckBoxes(TRect(11, 6, 27, 8), NewSItem("~B~old", NewSItem("~I~talic")));
    Insert(StyleBoxes);
    Insert(new TLabel(TRect(2, 6, 10, 7), "~S~tyle", StyleBoxes));
    Insert(new TButton(TRect(9, 11, 21, 13), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(24, 11, 36, 13), "Cancel", cmCancel, bfNormal));
    SelectNext(false);   // start on the input line
}

std::string TControlsDialog::Name() const { return NameLine->Data; }

uint16_t TControlsDialog::Styles() const { return StyleBoxes->Value; }

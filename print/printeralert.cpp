// SPDX-License-Identifier: MIT
#include "print/printeralert.h"

#include <memory>
#include <string>

#include "platform/tv/controls/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/program.h"
#include "screens/smalldialog.h"

// Tells the user what is wrong with the printer and returns whether to go on. PrinterAlert reads
// the status, turns it into text here, sounds the alert and runs the dialog NewPrinterAlert
// builds. psError shares the last return with any value outside the enum.
std::string_view AlertText(TPrinterStatus status) {
    switch (status) {
    case psReady: return "The Printer is Ready!!!";
    case psOutOfPaper: return "Please Add Paper to the Printer!!!";
    case psOffLine: return "Please Press the OnLine Button on the Printer!!!";
    case psBusy: return "The Printer is Busy at this time!!!";
    case psError: break;
    }
    return "Printer ERROR.  Please check it out!!!";
}

TDialog* NewPrinterAlert(std::string_view text) {
    // The leading character 13 leaves the first text row empty; character 3 centres the message
    // below it.
    TDialog* alert = NewSmallDialog(60, 10, "", "\x0D\x03" + std::string(text));
    alert->Insert(new TButton(TRect(41, 5, 51, 7), "~C~ancel", cmCancel, bfNormal));
    alert->Insert(new TButton(TRect(29, 5, 39, 7), "~O~k", cmOK, bfDefault));
    return alert;
}

uint16_t PrinterAlert() {
    const std::string_view text = AlertText(PrinterStatus());
    for (int i = 0; i < 3; ++i) AlertBeep();
    std::unique_ptr<TDialog> alert(Application->ValidView(NewPrinterAlert(text)));
    // Refused for low memory: nobody can say the printer is back, so the job ends.
    if (!alert) return cmCancel;
    // Any answer but cmCancel counts as cmOK, so callers have two results to handle.
    return DeskTop->ExecView(alert.get()) == cmCancel ? cmCancel : cmOK;
}

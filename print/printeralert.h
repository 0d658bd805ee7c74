// SPDX-License-Identifier: MIT
// The printer alert: what is wrong with the printer, in a modal dialog
// after three alert sounds. The status is read once more when the alert
// comes up, so it names the state of that moment; a printer that has become
// ready meanwhile is named ready.
//
// Beside its default Ok the alert has a Cancel button (Esc is Cancel too),
// so a print job whose printer stays off line can be given up: the job
// waits on each alert for the printer and tries the same line again.
#pragma once
#include <cstdint>
#include <string_view>
#include "print/printerstatus.h"

class TDialog;

std::string_view AlertText(TPrinterStatus status);
// The 60 by 10 alert dialog with its text, centred, without title or close icon.
TDialog* NewPrinterAlert(std::string_view text);
// Sounds and shows the alert; gives cmOK, or cmCancel when the user gives up.
uint16_t PrinterAlert();

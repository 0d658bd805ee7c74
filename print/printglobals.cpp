// SPDX-License-Identifier: MIT
#include "print/printglobals.h"

// Start-up values of the printing state: port 0, page 1.
uint8_t PrinterPort = 0;
int16_t PageNumber = 1;
TString<79> PrintFileName;

// SPDX-License-Identifier: MIT
// The printing state shared across a run: the parallel port asked for the
// printer's status, the number of the next printed page (never reset, so
// page numbers run on from one job to the next) and the chapter file that
// Print Book prints next.
#pragma once
#include <cstdint>
#include "platform/dos/printer.h"
#include "platform/dos/pstring.h"

extern uint8_t PrinterPort;
extern int16_t PageNumber;
extern TString<79> PrintFileName;
using dos::PrinterOut;   // the printer device, open for the whole run

// The printing state shared across a run: the parallel port asked for the
// printer's status and the number of the next printed page (never reset).
#pragma once
#include <cstdint>
#include "platform/dos/printer.h"

extern uint8_t PrinterPort;
extern int16_t PageNumber;
using dos::PrinterOut;   // the printer device, open for the whole run

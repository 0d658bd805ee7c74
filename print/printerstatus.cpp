// SPDX-License-Identifier: MIT
#include "print/printerstatus.h"

#include "platform/pc/printer.h"
#include "platform/pc/speaker.h"
#include "print/printglobals.h"

// Turns the printer's status byte into a code and offers the alert sound. PrinterStatus reads
// through a replaceable pointer and sorts here: 0x90 is ready, 0x98 passes the three single-bit
// tests and is an error.
TPrinterStatus StatusOfByte(uint8_t s) {
    if ((s & 0xB8) == 0x90) return psReady;
    if (s & 0x20) return psOutOfPaper;
    if (!(s & 0x10)) return psOffLine;
    if (!(s & 0x80)) return psBusy;
    return psError;   // bits 7 and 4 set, 5 clear, and 3 set: every byte left
}

uint8_t (*ReadPrinterStatusByte)(uint8_t port) = pc::PrinterStatusByte;

TPrinterStatus PrinterStatus() { return StatusOfByte(ReadPrinterStatusByte(PrinterPort)); }

bool PrinterReady() { return PrinterStatus() == psReady; }

void AlertBeep() {
    pc::Sound(800, 150);
    pc::Sound(600, 100);
}

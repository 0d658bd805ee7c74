// SPDX-License-Identifier: MIT
// The printer's state as the print jobs see it: the BIOS status byte of
// printer PrinterPort sorted into five codes, read afresh on every call
// (once per printed line, so it never waits or retries), and the two-tone
// alert sound that printer trouble brings.
#pragma once
#include <cstdint>

enum TPrinterStatus : uint8_t { psReady, psOutOfPaper, psOffLine, psBusy, psError };

// The code of one status byte: ready when not busy and selected with no
// paper or I/O error; else the paper bit wins, then a clear selected bit,
// then a clear not-busy bit; what is left is an error.
TPrinterStatus StatusOfByte(uint8_t status);

// The BIOS printer status service; tests put a script of bytes in its place.
extern uint8_t (*ReadPrinterStatusByte)(uint8_t port);

TPrinterStatus PrinterStatus();
bool PrinterReady();   // psReady only: a busy printer does not start a job

// 800 Hz for 150 ms, then 600 Hz for 100 ms; returns when it has sounded.
void AlertBeep();

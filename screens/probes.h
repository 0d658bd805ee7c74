// SPDX-License-Identifier: MIT
// The screen probes of the copyright notice. VideoSegment is the paragraph
// of text-mode video memory as the BIOS video mode gives it at start-up:
// B000h in mode 7 (a terminal without colours), B800h otherwise. It holds
// B800h, the platform's start-up mode 3, until InitVideoSegment runs.
#pragma once
#include <cstdint>
#include "platform/pc/bios.h"

extern uint16_t VideoSegment;

// The video BIOS call the probes make: the platform's, unless a test puts
// an adapter of its own here.
extern void (*ProbeVideoBios)(pc::TRegisters& r);

// Sets VideoSegment from the BIOS video mode (once, at start-up).
void InitVideoSegment();
// True when VideoSegment is B800h: the mode found at start-up, whatever
// palette the options chose.
bool IsColorScreen();
// True when one of the VGA and EGA BIOS probes answers (the platform's BIOS
// answers them on a terminal of 16 colours or more).
bool IsEgaVgaScreen();

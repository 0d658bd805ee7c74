// SPDX-License-Identifier: MIT
#include "screens/probes.h"

uint16_t VideoSegment = 0xB800;
void (*ProbeVideoBios)(pc::TRegisters& r) = pc::VideoBios;

void InitVideoSegment() {
    pc::TRegisters r{};
    r.AX = 0x0F00;
    pc::VideoBios(r);
    VideoSegment = (r.AX & 0xFF) == 7 ? 0xB000 : 0xB800;
}

bool IsColorScreen() { return VideoSegment == 0xB800; }

// Three probes in order, the first that answers decides. Each loads only
// the registers it names; the others keep what the previous call left.
bool IsEgaVgaScreen() {
    pc::TRegisters r{};
    r.AX = 0x1C00;   // VGA: size of the video state buffer
    r.CX = 0x0007;
    ProbeVideoBios(r);
    if ((r.AX & 0xFF) == 0x1C) return true;
    r.AX = 0x1200;   // VGA: enable video memory access
    r.BX = (r.BX & 0xFF00) | 0x32;
    ProbeVideoBios(r);
    if ((r.AX & 0xFF) == 0x12) return true;
    r.AX = (r.AX & 0x00FF) | 0x1200;   // EGA: get information
    r.BX = (r.BX & 0xFF00) | 0x10;
    r.CX = 0xFFFF;
    ProbeVideoBios(r);
    return r.CX != 0xFFFF;
}

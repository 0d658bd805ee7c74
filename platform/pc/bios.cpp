// SPDX-License-Identifier: MIT
// The video BIOS on the terminal's capabilities.
#include "platform/pc/bios.h"

#include <algorithm>

#include "platform/pc/video.h"

namespace pc {
namespace {

// Answers a few video BIOS queries by rewriting the caller's registers in place. AH picks the
// function, and the adapter probes are answered only when the terminal has enough colours;
// otherwise the registers stay as loaded.
uint8_t High(uint16_t reg) { return static_cast<uint8_t>(reg >> 8); }
uint8_t Low(uint16_t reg) { return static_cast<uint8_t>(reg & 0xFF); }
uint16_t Pair(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

}   // namespace

void VideoBios(TRegisters& r) {
    const bool vga = ColorCount() >= 16;
    switch (High(r.AX)) {
    case 0x0F:
        // AH holds one byte, so the width is capped: 300 columns give 255, where a plain cast
        // would give 44.
        r.AX = Pair(static_cast<uint8_t>(std::min(ScreenWidth(), 255)), VideoMode());
        r.BX = Pair(0, Low(r.BX));
        break;
    case 0x1C:
        if (vga && Low(r.AX) == 0x00) r.AX = Pair(High(r.AX), 0x1C);
        break;
    case 0x12:
        if (!vga) break;
        if (Low(r.BX) == 0x32) {
            r.AX = Pair(High(r.AX), 0x12);
        } else if (Low(r.BX) == 0x10) {
            r.BX = Pair(0x00, 0x03);
            r.CX = Pair(0x00, 0x09);
        }
        break;
    default: break;
    }
}

}   // namespace pc

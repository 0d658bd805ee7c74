// SPDX-License-Identifier: MIT
#include "platform/terminal/pckeys.h"
#include "platform/tv/system/event.h"

uint16_t PcKeyOfAscii(uint8_t c) {
    // These bytes must be caught before the Ctrl rule below, which would turn Tab (09h) into
    // Ctrl-I.
    switch (c) {
    case 0x00: return 0x0300;   // Ctrl-2 (Ctrl-@)
    case 0x08:
    case 0x7F: return kbBack;
    case 0x09: return kbTab;
    case 0x0A:
    case 0x0D: return kbEnter;
    case 0x1B: return kbEsc;
    default: break;
    }
    if (c < 0x20) {
        // Ctrl with the key of the character 40h above: Ctrl-A 1E01h, Ctrl-] 1B1Dh.
        return static_cast<uint16_t>(ScanCodeOf(static_cast<uint8_t>(c + 0x40)) << 8 | c);
    }
    if (c < 0x7F) return static_cast<uint16_t>(ScanCodeOf(c) << 8 | c);
    // Only 80h and up get here, since 7Fh has already returned as Backspace.
    return 0;
}

uint16_t PcAltKeyOfAscii(uint8_t c) {
    if (uint16_t letter = GetAltCode(static_cast<char>(c))) return letter;
    // The digit row's scan codes are consecutive, so each digit adds 100h: '3' gives 7800h + 200h
    // = 7A00h. '0' precedes '1' in ASCII, so it has its own case.
    if (c >= '1' && c <= '9') return static_cast<uint16_t>(kbAlt1 + (c - '1') * 0x100);
    switch (c) {
    case '0': return kbAlt0;
    case '-': return kbAltMinus;
    case '=': return kbAltEqual;
    case ' ': return kbAltSpace;
    default: return 0;
    }
}

// SPDX-License-Identifier: MIT
// The key codes a PC keyboard (US layout) gives for characters: the scan
// code of the key that types the character in the high byte, the
// character in the low byte ('a' is 1E61h, Ctrl-A 1E01h, Enter 1C0Dh).
// Terminals send characters, not keys; this puts the keys back.
#pragma once
#include <cstdint>

// The key code of an ASCII byte 00h-7Fh as typed: printable characters
// with their key's scan code, control bytes as the Ctrl-key that sends
// them; Tab, Enter (CR and LF), Esc and Backspace (08h and 7Fh) as those keys.
uint16_t PcKeyOfAscii(uint8_t c);

// The key code of Alt held with the key of an ASCII character: Alt-letter
// (Alt-X 2D00h), Alt-digit (Alt-1 7800h), Alt-minus, Alt-equal, Alt-Space;
// 0 when the framework's table has no Alt form for it.
uint16_t PcAltKeyOfAscii(uint8_t c);

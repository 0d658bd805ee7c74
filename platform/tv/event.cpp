/*
 * Converts between letters and the key codes of Alt and Ctrl combinations, and builds key and
 * command events. A key code has the scan code in its high byte; the low byte is zero for Alt and
 * the letter's number for Ctrl.
 */
#include "platform/tv/event.h"

#include <cstring>

namespace {

// Scan codes of the letters A..Z on the PC keyboard.
const uint8_t letterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

int LetterIndex(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

}  // namespace

uint16_t GetAltCode(char c) {
    int i = LetterIndex(c);
    // Both 'c' and 'C' give 0x2E00; a character that is no letter gives 0.
    return i < 0 ? 0 : static_cast<uint16_t>(letterScan[i] << 8);
}

char GetAltChar(uint16_t keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    uint8_t scan = keyCode >> 8;
    for (int i = 0; i < 26; ++i)
        if (letterScan[i] == scan) return static_cast<char>('A' + i);
    return 0;
}

uint16_t GetCtrlCode(char c) {
    int i = LetterIndex(c);
    // For 'C', scan code 0x2E and letter number 3 make 0x2E03.
    return i < 0 ? 0 : static_cast<uint16_t>((letterScan[i] << 8) | (i + 1));
}

namespace {

TEvent Zeroed(uint16_t what) {
    TEvent e;
    // Fields the caller does not set must read as zero, not as leftover stack contents.
    std::memset(&e, 0, sizeof e);
    e.What = what;
    return e;
}

}  // namespace

TEvent MakeKeyEvent(uint16_t keyCode, uint16_t shift) {
    TEvent e = Zeroed(evKeyDown);
    e.KeyCode = keyCode;
    e.ControlKeyState = shift;
    return e;
}

TEvent MakeCommandEvent(uint16_t what, uint16_t command, void* info) {
    TEvent e = Zeroed(what);
    e.Command = command;
    e.InfoPtr = info;
    return e;
}

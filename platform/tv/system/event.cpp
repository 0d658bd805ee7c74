// SPDX-License-Identifier: MIT
#include "platform/tv/system/event.h"

#include <cstring>
#include "platform/text/cp437.h"

namespace {

// Scan codes of the printable ASCII characters 20h-7Eh.
constexpr uint8_t asciiScan[0x5F] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,   //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,   // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,   // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,   // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,   // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,   // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,   // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,   // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,   // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,   // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,   // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,   // xyz{|}~
};

// Upper and lower case give the same index: 'c' and 'C' are both 2. Anything but an ASCII letter
// gives -1, which the callers turn into key code 0.
int LetterIndex(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

}   // namespace

// The table begins at 20h, so the range test must come before the lookup: 'A' (41h) reads entry
// 21h, 1Eh.
uint8_t ScanCodeOf(uint8_t c) { return c >= 0x20 && c < 0x7F ? asciiScan[c - 0x20] : 0; }

// 'q' has scan code 10h and gives 1000h, kbAltQ. Digits have scan codes too, but the letter test
// makes them 0 here.
uint16_t GetAltCode(char c) {
    return LetterIndex(c) < 0 ? 0 : static_cast<uint16_t>(ScanCodeOf(static_cast<uint8_t>(c)) << 8);
}

char GetAltChar(uint16_t keyCode) {
    // A character in the low byte means the key is no Alt-letter code.
    if ((keyCode & 0xFF) != 0) return 0;
    // No two letters share a scan code, so at most one matches.
    for (char c = 'A'; c <= 'Z'; ++c)
        if (ScanCodeOf(static_cast<uint8_t>(c)) == keyCode >> 8) return c;
    return 0;
}

// 'C' has index 2 and scan code 2Eh, which gives 2E03h.
uint16_t GetCtrlCode(char c) {
    int i = LetterIndex(c);
    return i < 0 ? 0 : static_cast<uint16_t>((ScanCodeOf(static_cast<uint8_t>(c)) << 8) | (i + 1));
}

namespace {

TEvent Zeroed(uint16_t what) {
    TEvent e;
    // Clears the whole union, so whichever members a reader picks hold zero until they are filled.
    std::memset(&e, 0, sizeof e);
    e.What = what;
    return e;
}

}   // namespace

char32_t TypedChar(const TEvent& event) {
    if (event.What != evKeyDown) return 0;
    // CharCode is the low byte of KeyCode. Enter (1C0Dh) has 0Dh there, below a space, and a key
    // code that is not 0, so it types nothing.
    if (event.CharCode >= ' ') return Cp437ToUnicode(event.CharCode);
    return event.KeyCode == kbNoKey ? event.UnicodeChar : 0;
}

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

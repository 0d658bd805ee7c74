// SPDX-License-Identifier: MIT
// Events, key codes, mouse buttons and the framework's standard commands.
// Key codes are 16-bit: scan code in the high byte, character in the low byte.
#pragma once
#include <cstdint>
#include "platform/tv/system/objects.h"

// Event classes and masks.
enum : uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020,
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = 0x002F,   // positional: routed to the view under the pointer
    evKeyboard = 0x0010,
    evMessage = 0xFF00,
};

// Mouse buttons and event flags.
enum : uint8_t {
    mbLeftButton = 0x01,
    mbRightButton = 0x02,
};
enum : uint8_t {
    meMouseMoved = 0x01,
    meDoubleClick = 0x02,
};

// Wheel directions (TEvent::Wheel).
enum : int8_t { mwUp = -1, mwDown = 1 };

// Shift states (TEvent::ControlKeyState).
enum : uint16_t {
    kbRightShift = 0x0001,
    kbLeftShift = 0x0002,
    kbShift = 0x0003,
    kbCtrlShift = 0x0004,
    kbAltShift = 0x0008,
};

// Key codes.
enum : uint16_t {
    kbNoKey = 0x0000,
    kbEsc = 0x011B,
    kbAltSpace = 0x0200,
    kbCtrlIns = 0x0400,
    kbShiftIns = 0x0500,
    kbCtrlDel = 0x0600,
    kbShiftDel = 0x0700,
    kbBack = 0x0E08,
    kbCtrlBack = 0x0E7F,
    kbShiftTab = 0x0F00,
    kbTab = 0x0F09,
    kbEnter = 0x1C0D,
    kbCtrlEnter = 0x1C0A,

    kbAltQ = 0x1000,
    kbAltW = 0x1100,
    kbAltE = 0x1200,
    kbAltR = 0x1300,
    kbAltT = 0x1400,
    kbAltY = 0x1500,
    kbAltU = 0x1600,
    kbAltI = 0x1700,
    kbAltO = 0x1800,
    kbAltP = 0x1900,
    kbAltA = 0x1E00,
    kbAltS = 0x1F00,
    kbAltD = 0x2000,
    kbAltF = 0x2100,
    kbAltG = 0x2200,
    kbAltH = 0x2300,
    kbAltJ = 0x2400,
    kbAltK = 0x2500,
    kbAltL = 0x2600,
    kbAltZ = 0x2C00,
    kbAltX = 0x2D00,
    kbAltC = 0x2E00,
    kbAltV = 0x2F00,
    kbAltB = 0x3000,
    kbAltN = 0x3100,
    kbAltM = 0x3200,

    kbF1 = 0x3B00,
    kbF2 = 0x3C00,
    kbF3 = 0x3D00,
    kbF4 = 0x3E00,
    kbF5 = 0x3F00,
    kbF6 = 0x4000,
    kbF7 = 0x4100,
    kbF8 = 0x4200,
    kbF9 = 0x4300,
    kbF10 = 0x4400,

    kbHome = 0x4700,
    kbUp = 0x4800,
    kbPgUp = 0x4900,
    kbGrayMinus = 0x4A2D,
    kbLeft = 0x4B00,
    kbRight = 0x4D00,
    kbGrayPlus = 0x4E2B,
    kbEnd = 0x4F00,
    kbDown = 0x5000,
    kbPgDn = 0x5100,
    kbIns = 0x5200,
    kbDel = 0x5300,

    kbShiftF1 = 0x5400,
    kbShiftF2 = 0x5500,
    kbShiftF3 = 0x5600,
    kbShiftF4 = 0x5700,
    kbShiftF5 = 0x5800,
    kbShiftF6 = 0x5900,
    kbShiftF7 = 0x5A00,
    kbShiftF8 = 0x5B00,
    kbShiftF9 = 0x5C00,
    kbShiftF10 = 0x5D00,
    kbCtrlF1 = 0x5E00,
    kbCtrlF2 = 0x5F00,
    kbCtrlF3 = 0x6000,
    kbCtrlF4 = 0x6100,
    kbCtrlF5 = 0x6200,
    kbCtrlF6 = 0x6300,
    kbCtrlF7 = 0x6400,
    kbCtrlF8 = 0x6500,
    kbCtrlF9 = 0x6600,
    kbCtrlF10 = 0x6700,
    kbAltF1 = 0x6800,
    kbAltF2 = 0x6900,
    kbAltF3 = 0x6A00,
    kbAltF4 = 0x6B00,
    kbAltF5 = 0x6C00,
    kbAltF6 = 0x6D00,
    kbAltF7 = 0x6E00,
    kbAltF8 = 0x6F00,
    kbAltF9 = 0x7000,
    kbAltF10 = 0x7100,

    kbCtrlPrtSc = 0x7200,
    kbCtrlLeft = 0x7300,
    kbCtrlRight = 0x7400,
    kbCtrlEnd = 0x7500,
    kbCtrlPgDn = 0x7600,
    kbCtrlHome = 0x7700,
    kbAlt1 = 0x7800,
    kbAlt2 = 0x7900,
    kbAlt3 = 0x7A00,
    kbAlt4 = 0x7B00,
    kbAlt5 = 0x7C00,
    kbAlt6 = 0x7D00,
    kbAlt7 = 0x7E00,
    kbAlt8 = 0x7F00,
    kbAlt9 = 0x8000,
    kbAlt0 = 0x8100,
    kbAltMinus = 0x8200,
    kbAltEqual = 0x8300,
    kbCtrlPgUp = 0x8400,
};

// The Alt-letter key code of a letter ('A'..'Z' or 'a'..'z'), 0 for anything else;
// and the letter of an Alt-letter key code, 0 when it is none.
uint16_t GetAltCode(char c);
// The scan code of the PC key (US layout) that types a printable ASCII
// character 20h-7Eh; 0 for any other byte.
uint8_t ScanCodeOf(uint8_t c);
char GetAltChar(uint16_t keyCode);
// The Ctrl-letter key code (character 1..26 with the letter's scan code).
uint16_t GetCtrlCode(char c);

struct TEvent;
// The text character a key event types, in Unicode, or 0: its code page
// 437 character, else the one code page 437 lacks.
char32_t TypedChar(const TEvent& event);

// Standard commands.
enum : uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,
    cmTile = 25,
    cmCascade = 26,
    // Broadcasts.
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmCommandSetChanged = 52,
    cmScrollBarChanged = 53,
    cmScrollBarClicked = 54,
    cmSelectWindowNum = 55,
    cmListItemSelected = 56,
    cmGrabDefault = 61,
    cmReleaseDefault = 62,
    // Among the colour dialog's views; InfoPtr points to the colour byte,
    // or to the group or item chosen.
    cmColorForegroundChanged = 71,
    cmColorBackgroundChanged = 72,
    cmColorSet = 73,
    cmNewColorItem = 74,
    cmNewColorGroup = 75,
};

// Help contexts.
enum : uint16_t { hcNoContext = 0, hcDragging = 1 };

struct TEvent {
    uint16_t What;
    union {
        struct {   // evMouse*
            uint8_t Buttons;
            uint8_t EventFlags;   // meMouseMoved, meDoubleClick
            int8_t Wheel;   // evMouseWheel: mwUp or mwDown
            uint16_t MouseShift;   // shift state at the report
            TPoint Where;   // global (screen) coordinates
        };
        struct {   // evKeyDown
            union {
                uint16_t KeyCode;
                struct {
                    uint8_t CharCode;
                    uint8_t ScanCode;
                };
            };
            uint16_t ControlKeyState;
            // The character typed, 0 for none; with KeyCode 0 for one that
            // code page 437 lacks (see TypedChar).
            char32_t UnicodeChar;
        };
        struct {   // evCommand, evBroadcast
            uint16_t Command;
            union {
                void* InfoPtr;
                int32_t InfoLong;
                uint16_t InfoWord;
                int16_t InfoInt;
                uint8_t InfoByte;
                char InfoChar;
            };
        };
    };
    bool Double() const { return (EventFlags & meDoubleClick) != 0; }
};

// A zeroed event of a class; the command forms fill Command and InfoPtr.
TEvent MakeKeyEvent(uint16_t keyCode, uint16_t shift = 0);
TEvent MakeCommandEvent(uint16_t what, uint16_t command, void* info = nullptr);

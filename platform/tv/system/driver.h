// SPDX-License-Identifier: MIT
// The framework's view of a terminal: it takes the screen's cells and gives
// raw input. Two drivers exist: the ncursesw terminal driver and the
// headless one that tests use (a cell buffer, a scripted input queue and the
// fake clock). Double clicks, auto-repeat and button swapping are the
// framework's, made from these raw reports.
#pragma once
#include <cstdint>
#include "platform/tv/system/objects.h"

struct TRawInput {
    enum TKind : uint8_t {
        None,
        Key,   // KeyCode (code page 437 character in the low byte for text), Shift
        MouseDown,   // Buttons: the buttons held after the report
        MouseUp,
        MouseMove,
        Wheel,   // WheelDelta: -1 up, +1 down
        Resize,   // the driver has already resized video memory
        Hangup,   // the terminal is gone (EOF, EIO, SIGHUP, SIGTERM); KeyCode: the
        // signal's number, 0 for EOF or EIO (the exit code is 128 + it, or 0)
    } Kind = None;
    uint16_t KeyCode = 0;
    uint16_t Shift = 0;
    // Key: the character typed, 0 for a key that types none. One that code
    // page 437 lacks comes with KeyCode 0.
    char32_t Char = 0;
    TPoint Where{0, 0};
    uint8_t Buttons = 0;
    int8_t WheelDelta = 0;
};

class TDriver {
public:
    virtual ~TDriver() = default;
    // Takes the terminal (screen, keyboard and mouse modes) and sizes video memory.
    virtual void Start() = 0;
    // Gives the terminal back as it was.
    virtual void Stop() = 0;
    // Around a shell: the terminal back in its normal modes, mouse reporting
    // off and the screen cleared, while the driver keeps watching for the
    // terminal's signals (a hangup meanwhile is reported after Resume).
    // Resume takes the terminal again, reads its size afresh and paints
    // all of video memory at the next flush.
    virtual void Suspend() { Stop(); }
    virtual void Resume() { Start(); }
    // Sends the cells of video memory that changed since the last flush, and the cursor.
    virtual void Flush() = 0;
    // What the terminal shows can no longer be trusted (another program wrote
    // to it): the next Flush sends every cell again.
    virtual void Repaint() {}
    // Waits at most timeoutMs for input; false when none came.
    virtual bool WaitInput(TRawInput& input, int timeoutMs) = 0;
    virtual void SetCursor(int x, int y, bool visible, bool block) = 0;
    virtual void Beep() = 0;
    // Colours of the terminal: 0 (none), 8, 16 or 256.
    virtual int Colors() = 0;
    // An ending signal that has come since the last wait, or 0: for long
    // work that looks between its steps without reading input. Once asked,
    // the work is to end; the Hangup is still reported at the next wait.
    virtual int TakeEndingSignal() { return 0; }
};

// The driver in use: the program installs the terminal driver before it
// builds its application, tests install the headless one.
TDriver* CurrentDriver();
void SetDriver(TDriver* driver);

// SPDX-License-Identifier: MIT
// The event queue: the driver's raw input becomes TEvents. Double clicks,
// auto-repeat while a button is held and the swapping of the buttons are
// made here, from the timer ticks of the BIOS clock (55 ms), so they work the
// same on every driver and under the fake clock.
#pragma once
#include <cstdint>
#include "platform/tv/system/event.h"

// A second press of the same button at the same place fewer than
// DoubleDelay ticks after the first is a double click (at 1 both fall in the
// same tick). RepeatDelay: ticks from a press to its first evMouseAuto
// (later ones follow every tick).
extern uint16_t DoubleDelay;   // 8
extern uint16_t RepeatDelay;   // 8
extern bool MouseReverse;   // left and right swapped
extern TPoint MouseWhere;   // the last position reported
extern uint8_t MouseButtons;   // the buttons held now (after swapping)

enum TInputKind {
    inNothing,   // nothing came within the time-out
    inEvent,   // event holds a key or mouse event
    inResize,   // video memory has the new size
    inHangup,   // the terminal is gone; event.InfoInt holds the signal (0: EOF or EIO)
};

// Waits at most timeoutMs for input (less while a button is held, to make
// evMouseAuto on time). A key while a button is held comes after an
// evMouseUp made up for the release the terminal did not report.
TInputKind ReadInput(TEvent& event, int timeoutMs);

// Forgets held buttons and the last press, as after a return from the shell.
void InitEvents();
void DoneEvents();

// The terminal's pointer cannot be hidden: these keep the count only.
void HideMouse();
void ShowMouse();
int MouseHideCount();

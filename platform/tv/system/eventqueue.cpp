// SPDX-License-Identifier: MIT
#include "platform/tv/system/eventqueue.h"

#include <algorithm>
#include <cstring>
#include "platform/pc/clock.h"
#include "platform/pc/video.h"
#include "platform/tv/system/driver.h"

// Turns one raw report per call into a TEvent, with the button state, pointer position and timing
// kept in globals between calls. ReadInput shortens its wait while a button is held, asks the
// current driver for input, and passes presses to Press, which detects double clicks and sets the
// time of the first repeat. InitEvents clears the state of the press but leaves the delays,
// MouseReverse and the hide count alone.
uint16_t DoubleDelay = 8;
uint16_t RepeatDelay = 8;
bool MouseReverse = false;
TPoint MouseWhere{0, 0};
uint8_t MouseButtons = 0;

namespace {

const uint64_t tickMs = 55;

// The place starts at -1,-1, which no position clamped to the screen can equal, so the first press
// is never a double click.
struct TLastPress {
    uint8_t Button = 0;
    TPoint Where{-1, -1};
    uint32_t Ticks = 0;
    bool WasDouble = false;
} lastPress;

uint64_t nextAutoMs = 0;
int hideCount = 0;
// A key that came while a button was held: it waits behind the release made
// up for it.
TRawInput keyAfterRelease;

// Exchanges bits 0 and 1 and keeps the others: 1 becomes 2, 2 becomes 1, and 3 stays 3.
uint8_t Swap(uint8_t buttons) {
    if (!MouseReverse) return buttons;
    return static_cast<uint8_t>((buttons & ~3) | ((buttons & 1) << 1) | ((buttons & 2) >> 1));
}

TPoint OnScreen(TPoint p) {
    return {std::clamp(p.X, 0, pc::ScreenWidth() - 1), std::clamp(p.Y, 0, pc::ScreenHeight() - 1)};
}

void MouseEventOf(TEvent& e, uint16_t what, const TRawInput& raw) {
    e.What = what;
    e.Buttons = MouseButtons;
    e.Where = MouseWhere;
    e.MouseShift = raw.Shift;
}

void Press(TEvent& e, const TRawInput& raw) {
    uint8_t before = MouseButtons;
    MouseButtons = Swap(raw.Buttons);
    MouseWhere = OnScreen(raw.Where);
    MouseEventOf(e, evMouseDown, raw);
    uint8_t pressed = MouseButtons & ~before;
    // With no new button in the report, as after a lost release, all the held ones count as
    // pressed.
    if (!pressed) pressed = MouseButtons;
    uint32_t now = pc::TimerTicks();
    // With a delay of 8, a second press 7 ticks later is double and one 8 ticks later is not. A
    // press that was double cannot start another pair, so a third quick press is single. The
    // unsigned subtraction stays right when the tick count wraps.
    bool isDouble = !lastPress.WasDouble && pressed == lastPress.Button && MouseWhere == lastPress.Where &&
                    now - lastPress.Ticks < DoubleDelay;
    if (isDouble) e.EventFlags |= meDoubleClick;
    lastPress = {pressed, MouseWhere, now, isDouble};
    // At the default delay the first repeat is due after 8 * 55 = 440 ms.
    nextAutoMs = pc::Milliseconds() + RepeatDelay * tickMs;
}

}   // namespace

TInputKind ReadInput(TEvent& event, int timeoutMs) {
    std::memset(&event, 0, sizeof event);
    TDriver* d = CurrentDriver();
    if (!d) return inNothing;
    int wait = std::max(timeoutMs, 0);
    if (MouseButtons) {
        uint64_t now = pc::Milliseconds();
        // With a time-out of 100 ms and a repeat due in 30, it waits 30; when the repeat is
        // overdue it only polls.
        wait = nextAutoMs > now ? static_cast<int>(std::min<uint64_t>(wait, nextAutoMs - now)) : 0;
    }
    TRawInput raw;
    // The key kept back on the previous call goes before any new input, so the order of typing
    // holds.
    if (keyAfterRelease.Kind == TRawInput::Key) {
        raw = keyAfterRelease;
        keyAfterRelease = TRawInput{};
    } else if (!d->WaitInput(raw, wait)) {
        if (MouseButtons && pc::Milliseconds() >= nextAutoMs) {
            // Counted from now and not from the missed time, so a slow caller gets no burst of
            // late repeats.
            nextAutoMs = pc::Milliseconds() + tickMs;
            MouseEventOf(event, evMouseAuto, raw);
            return inEvent;
        }
        return inNothing;
    }
    switch (raw.Kind) {
    case TRawInput::Key:
        if (MouseButtons) {
            // A terminal can lose a release (the pointer left the window, the
            // focus moved): a key says the press is over, so no mouse loop
            // holds the keyboard for ever.
            keyAfterRelease = raw;
            // Cleared before the next call, so the waiting key then passes as a normal evKeyDown.
            MouseButtons = 0;
            MouseEventOf(event, evMouseUp, raw);
            return inEvent;
        }
        event.What = evKeyDown;
        event.KeyCode = raw.KeyCode;
        event.ControlKeyState = raw.Shift;
        event.UnicodeChar = raw.Char;
        return inEvent;
    case TRawInput::MouseDown: Press(event, raw); return inEvent;
    case TRawInput::MouseUp:
        MouseButtons = Swap(raw.Buttons);
        MouseWhere = OnScreen(raw.Where);
        MouseEventOf(event, evMouseUp, raw);
        return inEvent;
    case TRawInput::MouseMove:
        MouseButtons = Swap(raw.Buttons);
        MouseWhere = OnScreen(raw.Where);
        MouseEventOf(event, evMouseMove, raw);
        event.EventFlags = meMouseMoved;
        return inEvent;
    case TRawInput::Wheel:
        MouseWhere = OnScreen(raw.Where);
        MouseEventOf(event, evMouseWheel, raw);
        event.Wheel = raw.WheelDelta < 0 ? mwUp : mwDown;
        return inEvent;
    // A smaller screen may leave the old position outside it.
    case TRawInput::Resize: MouseWhere = OnScreen(MouseWhere); return inResize;
    case TRawInput::Hangup: event.InfoInt = static_cast<int16_t>(raw.KeyCode); return inHangup;
    case TRawInput::None: break;
    }
    return inNothing;
}

void InitEvents() {
    MouseButtons = 0;
    keyAfterRelease = TRawInput{};
    lastPress = TLastPress{};
    nextAutoMs = 0;
}

void DoneEvents() { InitEvents(); }

void HideMouse() { ++hideCount; }
void ShowMouse() {
    // Stops at 0, so an extra ShowMouse does not cancel a later HideMouse.
    if (hideCount > 0) --hideCount;
}
int MouseHideCount() { return hideCount; }

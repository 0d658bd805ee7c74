// SPDX-License-Identifier: MIT
#include "platform/tv/system/headless.h"

#include <algorithm>
#include "platform/pc/clock.h"

// Plays a script of raw input against video memory without a terminal. The Push methods append
// entries, and WaitInput takes them from the front, moving the fake clock for pauses and for an
// empty script. Flush compares video memory with its copy from the last flush and keeps the count
// of changed cells, while the other calls record counts and cursor state for a test to read.
THeadlessDriver::THeadlessDriver(int width, int height, int colors)
    : Width(width), Height(height), ColorCount(colors) {}

void THeadlessDriver::Start() {
    pc::SetScreenSize(Width, Height);
    // With no copy left, the next flush counts every cell as changed.
    Shown.clear();
    Started = true;
    ++Starts;
}

void THeadlessDriver::Stop() {
    Started = false;
    ++Stops;
}

void THeadlessDriver::Flush() {
    ++Flushes;
    const int w = pc::ScreenWidth(), h = pc::ScreenHeight();
    const TScreenCell* cells = pc::VideoMemory();
    const std::size_t n = static_cast<std::size_t>(w) * h;
    CellsChanged = 0;
    // The width is compared too, because 80 by 25 and 40 by 50 both have 2000 cells.
    if (Shown.size() != n || ShownWidth != w) {
        CellsChanged = static_cast<int>(n);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (!(Shown[i] == cells[i])) ++CellsChanged;
    }
    Shown.assign(cells, cells + n);
    ShownWidth = w;
}

bool THeadlessDriver::WaitInput(TRawInput& input, int timeoutMs) {
    // A negative time-out would become a huge step in the unsigned clock.
    timeoutMs = std::max(timeoutMs, 0);
    if (!Script.empty() && Script.front().Input.Kind == TRawInput::None) {
        TScripted& pause = Script.front();
        // A pause of 100 ms with a time-out of 55 takes two waits: the first moves the clock by
        // 55, the second by the remaining 45 and drops the entry. Both report nothing.
        int step = std::min(timeoutMs, pause.Width);
        pc::AdvanceFakeClock(static_cast<uint64_t>(step));
        pause.Width -= step;
        if (pause.Width <= 0) Script.pop_front();
        return false;
    }
    if (Script.empty()) {
        // The count goes back to 0 only when an input is taken from the script, so once over the
        // limit, each further wait on an empty script reports the hangup again.
        if (++EmptyWaits > IdleLimit) {
            input = TRawInput{};
            input.Kind = TRawInput::Hangup;
            input.KeyCode = 1;   // as SIGHUP
            return true;
        }
        pc::AdvanceFakeClock(static_cast<uint64_t>(timeoutMs));
        return false;
    }
    EmptyWaits = 0;
    // Copied, since pop_front destroys the entry.
    TScripted next = Script.front();
    Script.pop_front();
    // Video memory must have its new size before the report is returned, as TRawInput::Resize
    // promises.
    if (next.Input.Kind == TRawInput::Resize) {
        Width = next.Width;
        Height = next.Height;
        pc::SetScreenSize(Width, Height);
    }
    input = next.Input;
    return true;
}

void THeadlessDriver::SetCursor(int x, int y, bool visible, bool block) {
    CursorX = x;
    CursorY = y;
    CursorVisible = visible;
    CursorBlock = block;
}

void THeadlessDriver::PushKey(uint16_t keyCode, uint16_t shift) {
    TRawInput in;
    in.Kind = TRawInput::Key;
    in.KeyCode = keyCode;
    in.Shift = shift;
    Push(in);
}

void THeadlessDriver::PushMouse(TRawInput::TKind kind, int x, int y, uint8_t buttons) {
    TRawInput in;
    in.Kind = kind;
    in.Where = {x, y};
    in.Buttons = buttons;
    Push(in);
}

void THeadlessDriver::PushClick(int x, int y, uint8_t button) {
    PushMouse(TRawInput::MouseDown, x, y, button);
    PushMouse(TRawInput::MouseUp, x, y, 0);
}

// ReadInput looks only at the sign: below 0 is up, anything else down.
void THeadlessDriver::PushWheel(int x, int y, int delta) {
    TRawInput in;
    in.Kind = TRawInput::Wheel;
    in.Where = {x, y};
    in.WheelDelta = static_cast<int8_t>(delta);
    Push(in);
}

void THeadlessDriver::PushResize(int width, int height) {
    TRawInput in;
    in.Kind = TRawInput::Resize;
    // Bypasses Push, which would store a size of 0 by 0.
    Script.push_back({in, width, height});
}

void THeadlessDriver::PushHangup(int signal) {
    TRawInput in;
    in.Kind = TRawInput::Hangup;
    in.KeyCode = static_cast<uint16_t>(signal);
    Push(in);
}

void THeadlessDriver::PushPause(int ms) {
    // Zero or less adds nothing; otherwise the milliseconds go in Width, where WaitInput counts
    // them down.
    if (ms > 0) Script.push_back({TRawInput{}, ms, 0});
}

std::string ScreenText(int x, int y, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(pc::CellAt(x + i, y).Char);
    return s;
}

std::string ScreenRow(int y) { return ScreenText(0, y, pc::ScreenWidth()); }

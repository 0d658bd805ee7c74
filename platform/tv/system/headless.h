// SPDX-License-Identifier: MIT
// The driver tests use: video memory of a size given at construction, a
// scripted queue of raw input, and the fake clock. WaitInput hands out the
// next scripted input; a scripted pause, or a script used up, moves the fake
// clock by the time-out and reports nothing. So that a test whose script is
// too short cannot hang, a long run of empty waits (IdleLimit) reports a
// hangup as by SIGHUP, which ends the program with exit code 129.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>
#include "platform/pc/video.h"
#include "platform/tv/system/driver.h"

class THeadlessDriver : public TDriver {
public:
    explicit THeadlessDriver(int width = 80, int height = 25, int colors = 16);

    void Start() override;
    void Stop() override;
    void Flush() override;
    bool WaitInput(TRawInput& input, int timeoutMs) override;
    void SetCursor(int x, int y, bool visible, bool block) override;
    void Beep() override { ++Beeps; }
    int Colors() override { return ColorCount; }

    // The script.
    void Push(const TRawInput& input) { Script.push_back({input, 0, 0}); }
    void PushKey(uint16_t keyCode, uint16_t shift = 0);
    void PushMouse(TRawInput::TKind kind, int x, int y, uint8_t buttons);
    void PushClick(int x, int y, uint8_t button = 1);   // press and release
    void PushWheel(int x, int y, int delta);
    void PushResize(int width, int height);   // resizes video memory when taken
    void PushHangup(int signal = 0);
    void PushPause(int ms);   // nothing comes for ms
    std::size_t Pending() const { return Script.size(); }

    int Width, Height;
    int ColorCount;
    int IdleLimit = 20000;   // empty waits in a row before a hangup
    bool Started = false;
    int Starts = 0, Stops = 0, Flushes = 0, Beeps = 0;
    int CellsChanged = 0;   // by the last flush
    int CursorX = 0, CursorY = 0;
    bool CursorVisible = false, CursorBlock = false;

private:
    struct TScripted {
        TRawInput Input;
        int Width, Height;   // for a resize; Width is the time left of a pause
    };
    std::deque<TScripted> Script;   // a pause is a None entry
    std::vector<TScreenCell> Shown;
    int ShownWidth = 0;
    int EmptyWaits = 0;
};

// The characters of row y of video memory, one byte per cell.
std::string ScreenRow(int y);
// Characters x..x+count-1 of row y.
std::string ScreenText(int x, int y, int count);

// SPDX-License-Identifier: MIT
// A headless application for framework tests: an 80x25 screen (or the size
// asked), the fake clock, and helpers that run scripted input through the
// application's own loop and read the screen back.
#pragma once
#include <memory>
#include <string>
#include "platform/pc/clock.h"
#include "platform/pc/video.h"
#include "platform/tv/application.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/headless.h"

struct TTestApp {
    THeadlessDriver Driver;
    std::unique_ptr<TApplication> App;

    explicit TTestApp(int width = 80, int height = 25, int colors = 16) : Driver(width, height, colors) {
        pc::UseFakeClock(true);
        SetDriver(&Driver);
        App = std::make_unique<TApplication>();
    }
    ~TTestApp() {
        App.reset();
        SetDriver(nullptr);
        pc::UseFakeClock(false);
    }

    void DeskTopInsert(TView* p) { DeskTop->Insert(p); }

    // Hands every scripted input to the application's loop, as Run would.
    void Pump() {
        while (Driver.Pending() > 0) {
            TEvent e;
            App->GetEvent(e);
            if (e.What != evNothing) App->HandleEvent(e);
        }
    }
};

inline uint8_t AttrAt(int x, int y) { return pc::CellAt(x, y).Attr; }
inline char CharAt(int x, int y) { return static_cast<char>(pc::CellAt(x, y).Char); }

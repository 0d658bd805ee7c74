// SPDX-License-Identifier: MIT
// The fixture of the widget tests: a headless 80x25 application whose menu
// bar and status line the test chooses, that records every command reaching
// it, and a driver that runs probes at given points of the script (while a
// menu or a modal dialog is open) to read the screen back.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "platform/pc/clock.h"
#include "platform/pc/video.h"
#include "platform/tv/application.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/headless.h"

// A headless driver that runs each probe once every input scripted before
// it has been handed out, at the next wait for input.
class TProbeDriver : public THeadlessDriver {
public:
    using THeadlessDriver::THeadlessDriver;

    void PushProbe(std::function<void()> probe) { Probes.push_back({Consumed + Pending(), std::move(probe)}); }
    bool WaitInput(TRawInput& input, int timeoutMs) override {
        while (!Probes.empty() && Probes.front().At <= Consumed) {
            auto probe = std::move(Probes.front().Run);
            Probes.pop_front();
            probe();
        }
        // Whatever the wait took from the script counts: an input, or a pause it finished.
        const std::size_t before = Pending();
        bool got = THeadlessDriver::WaitInput(input, timeoutMs);
        Consumed += before - Pending();
        return got;
    }
    std::size_t ProbesLeft() const { return Probes.size(); }

private:
    struct TProbe {
        std::size_t At;
        std::function<void()> Run;
    };
    std::deque<TProbe> Probes;
    std::size_t Consumed = 0;
};

class TRecordingApp : public TApplication {
public:
    using TApplication::TApplication;
    std::vector<uint16_t> Issued;   // commands that reached the application unhandled

    void HandleEvent(TEvent& event) override {
        TApplication::HandleEvent(event);
        if (event.What == evCommand) {
            Issued.push_back(event.Command);
            ClearEvent(event);
        }
    }
    bool EventPending() const { return Pending.What != evNothing; }
    // A script that runs out leaves a loop waiting for ever: fail loudly.
    [[noreturn]] void Hangup(int) override {
        std::fprintf(stderr, "the test's input script ran out inside a loop\n");
        std::_Exit(3);
    }
};

class WidgetTest : public ::testing::Test {
protected:
    TProbeDriver Driver{80, 25};
    std::unique_ptr<TRecordingApp> App;
    TCommandSet SavedCommands;   // the set is global: every test gets it back

    // Builds the application; the builders give its status line and menu bar.
    void Start(TStatusLine* (*statusLine)(TRect) = &TProgram::InitStatusLine,
               TMenuBar* (*menuBar)(TRect) = &TProgram::InitMenuBar) {
        pc::UseFakeClock(true);
        TView::GetCommands(SavedCommands);
        Driver.IdleLimit = 2000;
        SetDriver(&Driver);
        App = std::make_unique<TRecordingApp>(TProgInit{statusLine, menuBar, &TProgram::InitDeskTop});
        App->Redraw();
    }
    void TearDown() override {
        EXPECT_EQ(Driver.ProbesLeft(), 0u) << "a probe never ran";
        App.reset();
        TView::SetCommands(SavedCommands);
        SetDriver(nullptr);
        pc::UseFakeClock(false);
    }

    // Runs the application's loop over the whole script, as Run would.
    void Pump() {
        while (Driver.Pending() > 0 || App->EventPending()) {
            TEvent e;
            App->GetEvent(e);
            if (e.What != evNothing) App->HandleEvent(e);
        }
    }
    void Key(uint16_t k) { Driver.PushKey(k); }
    void Click(int x, int y) { Driver.PushClick(x, y); }
    void Probe(std::function<void()> f) { Driver.PushProbe(std::move(f)); }
};

inline std::string Text(int x, int y, int count) { return ScreenText(x, y, count); }
inline uint8_t AttrAt(int x, int y) { return pc::CellAt(x, y).Attr; }
inline char CharAt(int x, int y) { return static_cast<char>(pc::CellAt(x, y).Char); }

// The attribute the application's palette gives a standard index.
inline uint8_t AppColor(int index) { return Application->GetPalette()[index]; }

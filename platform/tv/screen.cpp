// SPDX-License-Identifier: MIT
#include "platform/tv/screen.h"

#include <cstdio>
#include <cstdlib>
#include "platform/dos/dos.h"
#include "platform/pc/speaker.h"
#include "platform/pc/video.h"
#include "platform/tv/drawing.h"
#include "platform/tv/system/driver.h"

namespace {
// Drives the installed driver around one flag, set while the driver holds the terminal. InitVideo
// sets it and hooks flushing and stopping into the pc and dos layers; DoneVideo and SuspendVideo
// clear it, and ResumeVideo sets it again. While it is clear, a flush sends nothing.
bool started = false;
}

void FlushVideo() {
    // Comes before the test, so a pending flush is dropped even when no started driver can take
    // it.
    pc::DropPendingFlush();
    TDriver* d = CurrentDriver();
    if (!started || !d) return;
    UpdateScreenCursor();
    d->Flush();
}

void RepaintVideo() {
    if (TDriver* d = CurrentDriver(); started && d) d->Repaint();
    FlushVideo();
}

void InitVideo() {
    TDriver* d = CurrentDriver();
    if (!d) {
        std::fputs("No terminal driver is installed.\n", stderr);
        std::exit(1);
    }
    d->Start();
    started = true;
    int colors = d->Colors();
    pc::SetColorCount(colors);
    pc::SetVideoMode(colors == 0 ? 7 : 3);
    pc::SetFlushHook(&FlushVideo);
    dos::SetRestoreHook(&DoneVideo);
    // Without a speaker, tones sound as the terminal's bell.
    pc::SetBellHook([] {
        if (TDriver* d = CurrentDriver()) d->Beep();
    });
}

void DoneVideo() {
    if (!started) return;
    // Cleared before Stop, so a further call, such as one through the restore hook, returns at
    // once.
    started = false;
    if (TDriver* d = CurrentDriver()) d->Stop();
}

void SuspendVideo() {
    if (!started) return;
    started = false;
    if (TDriver* d = CurrentDriver()) d->Suspend();
}

void ResumeVideo() {
    TDriver* d = CurrentDriver();
    if (started || !d) return;
    d->Resume();
    started = true;
}

bool VideoStarted() { return started; }

void PrintStr(std::string_view s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
}

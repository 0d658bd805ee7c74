// SPDX-License-Identifier: MIT
#include "platform/tv/application.h"

#include "platform/tv/desktop.h"
#include "platform/tv/system/eventqueue.h"
#include "platform/tv/system/memory.h"
#include "platform/tv/screen.h"
#include "platform/tv/syserror.h"

// Lets the base program handle each event first, then arranges the desktop's windows for the
// commands it knows. Suspend shuts the terminal services down, and Resume starts them in exactly
// the reverse order.
void TApplication::HandleEvent(TEvent& event) {
    TProgram::HandleEvent(event);
    if (event.What != evCommand || !DeskTop) return;
    switch (event.Command) {
    case cmTile: DeskTop->Tile(DeskTop->GetExtent()); break;
    case cmCascade: DeskTop->Cascade(DeskTop->GetExtent()); break;
    // Returning here skips ClearEvent, so other commands stay unhandled.
    default: return;
    }
    ClearEvent(event);
}

void TApplication::Suspend() {
    DoneSysError();
    DoneEvents();
    SuspendVideo();
    DoneMemory();
}

void TApplication::Resume() {
    InitMemory();
    ResumeVideo();
    InitEvents();
    InitSysError();
    ScreenResized();
}

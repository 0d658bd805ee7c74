// SPDX-License-Identifier: MIT
#include "platform/tv/syserror.h"

#include <algorithm>
#include <string>
#include <vector>
#include "platform/dos/dos.h"
#include "platform/pc/video.h"
#include "platform/tv/system/drawbuf.h"
#include "platform/tv/system/driver.h"
#include "platform/tv/program.h"
#include "platform/tv/screen.h"

namespace {

// The status line's normal and shortcut colours: application entries 2 and 4.
uint16_t PromptColors() {
    // Without an application, or with a short palette, the fallbacks apply; they equal entries 2
    // and 4 of the colour palette. Packed for MoveCStr they give 7470h.
    TPalette pal = Application ? Application->GetPalette() : TPalette();
    uint8_t normal = pal.Length() >= 4 ? pal[2] : 0x70;
    uint8_t shortcut = pal.Length() >= 4 ? pal[4] : 0x74;
    return static_cast<uint16_t>((shortcut << 8) | normal);
}

// The bottom row of the screen as it is now.
TScreenCell* BottomRow() {
    // For 80x25 this is cell 24 * 80 = 1920. A resize can change both the memory and the size, so
    // callers ask again rather than keep the pointer.
    return pc::VideoMemory() + static_cast<std::size_t>(pc::ScreenHeight() - 1) * pc::ScreenWidth();
}

void DrawPrompt(std::string_view message) {
    uint16_t colors = PromptColors();
    TDrawBuffer b;
    b.MoveChar(0, ' ', colors & 0xFF, maxViewWidth);
    b.MoveCStr(1, std::string(message) + "  ~Enter~ Retry  ~Esc~ Cancel", colors);
    TScreenCell* row = BottomRow();
    const int width = std::min(pc::ScreenWidth(), maxViewWidth);
    std::copy(b.Data, b.Data + width, row);
    MendWideEdges(row, pc::ScreenWidth(), 0, width);
    FlushVideo();
}

}   // namespace

bool SystemErrorPrompt(std::string_view message) {
    TDriver* d = CurrentDriver();
    std::vector<TScreenCell> saved(BottomRow(), BottomRow() + pc::ScreenWidth());
    DrawPrompt(message);
    bool retry = false;
    // With no driver nobody can answer, so the loop is skipped and the result is cancel.
    while (d) {
        TRawInput in;
        if (!d->WaitInput(in, 50)) continue;
        if (in.Kind == TRawInput::Hangup) break;
        if (in.Kind == TRawInput::Resize) {
            // The old screen is gone: the program lays out anew, and the
            // question stands on the new bottom row until it is answered.
            if (Application) Application->ScreenResized();
            // The earlier copy has the old width; restoring it after a resize could write the
            // wrong number of cells.
            saved.assign(BottomRow(), BottomRow() + pc::ScreenWidth());
            DrawPrompt(message);
            continue;
        }
        if (in.Kind != TRawInput::Key) continue;
        // The character alone is enough, whatever the scan code: Ctrl-M arrives as 320Dh and
        // counts as Enter.
        uint8_t ch = in.KeyCode & 0xFF;
        if (in.KeyCode == kbEnter || ch == '\r') {
            retry = true;
            break;
        }
        if (in.KeyCode == kbEsc || ch == 27) break;
    }
    std::copy(saved.begin(), saved.end(), BottomRow());
    FlushVideo();
    return retry;
}

bool SystemBusyStep() {
    if (!Application) return true;
    Application->Idle();   // the clock and the memory figure go on
    FlushVideo();
    return !Application->EscapePressed();
}

void InitSysError() {
    dos::SetCriticalHandler(&SystemErrorPrompt);
    dos::SetBusyHandler(&SystemBusyStep);
}

void DoneSysError() {
    dos::SetCriticalHandler(nullptr);
    dos::SetBusyHandler(nullptr);
}

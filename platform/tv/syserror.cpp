#include "platform/tv/syserror.h"

#include <string>
#include <vector>
#include "platform/dos/dos.h"
#include "platform/pc/video.h"
#include "platform/tv/drawbuf.h"
#include "platform/tv/driver.h"
#include "platform/tv/program.h"
#include "platform/tv/screen.h"

namespace {

// The status line's normal and shortcut colours: application entries 2 and 4.
uint16_t PromptColors() {
    TPalette pal = Application ? Application->GetPalette() : TPalette();
    uint8_t normal = pal.Length() >= 4 ? pal[2] : 0x70;
    uint8_t shortcut = pal.Length() >= 4 ? pal[4] : 0x74;
    return static_cast<uint16_t>((shortcut << 8) | normal);
}

bool Answer(bool& resized) {
    TDriver* d = CurrentDriver();
    if (!d) return false;
    for (;;) {
        TRawInput in;
        if (!d->WaitInput(in, 50)) continue;
        if (in.Kind == TRawInput::Hangup) return false;
        if (in.Kind == TRawInput::Resize) resized = true;
        if (in.Kind != TRawInput::Key) continue;
        uint8_t ch = in.KeyCode & 0xFF;
        if (in.KeyCode == kbEnter || ch == '\r') return true;
        if (in.KeyCode == kbEsc || ch == 27) return false;
    }
}

}  // namespace

bool SystemErrorPrompt(std::string_view message) {
    const int w = pc::ScreenWidth(), y = pc::ScreenHeight() - 1;
    TScreenCell* row = pc::VideoMemory() + static_cast<std::size_t>(y) * w;
    std::vector<TScreenCell> saved(row, row + w);

    uint16_t colors = PromptColors();
    TDrawBuffer b;
    b.MoveChar(0, ' ', colors & 0xFF, maxViewWidth);
    b.MoveCStr(1, std::string(message) + "  ~Enter~ Retry  ~Esc~ Cancel", colors);
    for (int x = 0; x < w && x < maxViewWidth; ++x) {
        row[x].Char = static_cast<uint8_t>(b.Data[x]);
        row[x].Attr = static_cast<uint8_t>(b.Data[x] >> 8);
    }
    FlushVideo();
    bool resized = false;
    bool retry = Answer(resized);
    if (resized) {
        // The old row is gone with the old screen: the program lays out anew.
        if (Application) Application->ScreenResized();
    } else {
        std::copy(saved.begin(), saved.end(), row);
    }
    FlushVideo();
    return retry;
}

void InitSysError() { dos::SetCriticalHandler(&SystemErrorPrompt); }

void DoneSysError() { dos::SetCriticalHandler(nullptr); }

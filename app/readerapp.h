// SPDX-License-Identifier: MIT
// TReaderApp, the one application object: the menu bar, the status line,
// the clock and free-memory indicators, the start-up command and the
// dispatch of the reader's commands.
#pragma once
#include <string_view>
#include "platform/tv/application.h"

class TClockIndicator;
class TMemoryIndicator;

class TReaderApp : public TApplication {
public:
    TReaderApp(int argc, const char* const* argv);

    TClockIndicator* Clock = nullptr;
    TMemoryIndicator* MemoryIndicator = nullptr;
    bool EscHeldByScreen = false;

    // Serves F1 with help and drops every mouse press but the left button's
    // alone (after MouseReverse has swapped them).
    void GetEvent(TEvent& event) override;
    // Under GNU screen (STY set, or TERM screen*) Alt and a letter in a
    // dialog or a menu is Esc: screen sends a lone Esc only with the next key.
    void TranslateEvent(TEvent& event) override;
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void Idle() override;
    int NextIdleMs() override;
    void OutOfMemory() override;
    // On a made book the place is kept before the program ends.
    [[noreturn]] void Hangup(int signal) override;
    void OpenChapterWindow(std::string_view fileName);

    static TMenuBar* InitMenuBar(TRect r);
    static TStatusLine* InitStatusLine(TRect r);
};

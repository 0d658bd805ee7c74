// SPDX-License-Identifier: MIT
// THistoryWindow: the drop-down of a history list under its input line, a
// framed window with the list and its scroll bars. It ends its modal loop
// with cmOK when a text is taken, with cmCancel on Esc, its close icon or a
// click outside it.
#pragma once
#include <string>
#include "platform/tv/windows/window.h"

class THistoryViewer;

#define cpHistoryWindow "\x13\x13\x15\x18\x17\x13\x14"

class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, uint8_t historyId);

    THistoryViewer* Viewer;

    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // The focused text of the list.
    std::string GetSelection();
};

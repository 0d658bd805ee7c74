// SPDX-License-Identifier: MIT
// THistory: the icon beside an input line that opens its history list. A
// click on it, or Down while the line has the focus, records the line's
// text and drops the list of its history id down under the line (within
// the dialog); the text taken from it replaces the line's. The line's text
// is also recorded when the line loses the focus and on a cmRecordHistory
// broadcast (a dialog sends it before it ends).
#pragma once
#include <cstdint>
#include "platform/tv/view.h"

class TInputLine;
class THistoryWindow;

#define cpHistory "\x16\x17"

enum : uint16_t { cmRecordHistory = 60 };

class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* link, uint8_t historyId);

    TInputLine* Link;
    uint8_t HistoryId;

    void Draw() override;
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
    virtual void RecordHistory(std::string_view text);

private:
    void OpenList();
};

// SPDX-License-Identifier: MIT
// THistoryViewer: the list of a history window, the texts of one history
// list, newest first. Enter, Space or a double click take the focused text
// (the modal loop ends with cmOK); Esc ends it with cmCancel.
#pragma once
#include <cstdint>
#include "platform/tv/controls/listviewer.h"

#define cpHistoryViewer "\x06\x06\x07\x06\x06"

class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, uint8_t historyId);

    uint8_t HistoryId;

    TPalette& GetPalette() const override;
    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
    void SelectItem(int item) override;
    // The length of the longest text, for the horizontal bar.
    int HistoryWidth() const;
};

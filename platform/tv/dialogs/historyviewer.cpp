// SPDX-License-Identifier: MIT
#include "platform/tv/dialogs/historyviewer.h"

#include <algorithm>
#include "platform/tv/dialogs/histlist.h"
#include "platform/tv/windows/scrollbar.h"

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, uint8_t historyId)
    : TListViewer(bounds, 1, hScrollBar, vScrollBar), HistoryId(historyId) {
    SetRange(HistoryCount(historyId));
    if (Range > 1) FocusItem(1);   // the newest is the text in the line already
    if (HScrollBar) HScrollBar->SetRange(0, std::max(0, HistoryWidth() - Size.X + 3));
}

TPalette& THistoryViewer::GetPalette() const {
    static TPalette palette(cpHistoryViewer, sizeof(cpHistoryViewer) - 1);
    return palette;
}

// The history keeps what input lines held: UTF-8.
std::string THistoryViewer::GetText(int item, int) { return Utf8Str(HistoryStr(HistoryId, item)); }

int THistoryViewer::HistoryWidth() const {
    int width = 0;
    for (int i = 0; i < Range; ++i) width = std::max(width, StrColumns(Utf8Str(HistoryStr(HistoryId, i))));
    return width;
}

void THistoryViewer::SelectItem(int) { EndModal(cmOK); }

void THistoryViewer::HandleEvent(TEvent& event) {
    // Esc is taken before the base class sees it.
    if (event.What == evKeyDown && event.KeyCode == kbEsc) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TListViewer::HandleEvent(event);
}

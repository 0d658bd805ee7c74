// SPDX-License-Identifier: MIT
#include "platform/tv/dialogs/historywindow.h"

#include "platform/tv/dialogs/historyviewer.h"
#include "platform/tv/windows/scrollbar.h"

THistoryWindow::THistoryWindow(const TRect& bounds, uint8_t historyId) : TWindow(bounds, "", wnNoNumber) {
    Flags = wfClose;
    TRect r = GetExtent();
    // Leaves one cell on each side for the frame.
    r.Grow(-1, -1);
    Viewer = new THistoryViewer(r, StandardScrollBar(sbHorizontal | sbHandleKeyboard),
                                StandardScrollBar(sbVertical | sbHandleKeyboard), historyId);
    Insert(Viewer);
}

TPalette& THistoryWindow::GetPalette() const {
    static TPalette palette(cpHistoryWindow, sizeof(cpHistoryWindow) - 1);
    return palette;
}

void THistoryWindow::HandleEvent(TEvent& event) {
    if (event.What == evMouseDown && !ContainsMouse(event)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
}

std::string THistoryWindow::GetSelection() { return std::string(Utf8Body(Viewer->GetText(Viewer->Focused, 255))); }

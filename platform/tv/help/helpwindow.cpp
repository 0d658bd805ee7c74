// SPDX-License-Identifier: MIT
#include "platform/tv/help/helpwindow.h"

#include <algorithm>
#include "platform/tv/desktop.h"
#include "platform/tv/help/helpviewer.h"
#include "platform/tv/program.h"
#include "platform/tv/windows/scrollbar.h"

namespace {

// Builds the help window around a single viewer and decides how it closes. HelpBounds sizes it,
// the constructor adds the scroll bars and viewer, and HandleEvent turns two keys into window
// commands before the base class runs, then handles closing afterwards.
TRect HelpBounds() {
    TPoint room = DeskTop ? DeskTop->Size : TPoint{80, 23};
    // On a 40 by 15 desktop this gives 40 by 15, provided minWinSize is no larger.
    return TRect(0, 0, std::min(50, std::max(room.X, minWinSize.X)), std::min(18, std::max(room.Y, minWinSize.Y)));
}

}   // namespace

THelpWindow::THelpWindow(THelpFile* file, uint16_t context) : TWindow(HelpBounds(), "Help", wnNoNumber) {
    Options |= ofCentered;
    TRect r = GetExtent();
    // Keeps the viewer inside the frame: 50 by 18 leaves 48 by 16.
    r.Grow(-1, -1);
    Viewer = new THelpViewer(r, StandardScrollBar(sbHorizontal | sbHandleKeyboard),
                             StandardScrollBar(sbVertical | sbHandleKeyboard), file, context);
    Insert(Viewer);
}

TPalette& THelpWindow::GetPalette() const {
    static TPalette palette(cpHelpWindow, sizeof(cpHelpWindow) - 1);
    return palette;
}

void THelpWindow::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown && (event.KeyCode == kbCtrlF5 || event.KeyCode == kbF3)) {
        event = MakeCommandEvent(evCommand, event.KeyCode == kbF3 ? cmZoom : cmResize);
    }
    TWindow::HandleEvent(event);
    // Checked after the base class, so the subviews have first use of the key.
    if (event.What == evKeyDown && event.KeyCode == kbEsc) {
        ClearEvent(event);
        if (State & sfModal) EndModal(cmCancel);
        else Close();   // destroys this window: nothing after it
    } else if (event.What == evCommand && event.Command == cmCancel && (State & sfModal)) {
        ClearEvent(event);
        EndModal(cmCancel);
    }
}

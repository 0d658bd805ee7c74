// SPDX-License-Identifier: MIT
#include "platform/tv/windows/window.h"

#include "platform/tv/windows/frame.h"
#include "platform/tv/windows/scrollbar.h"

// Builds a group with a frame as its first view and carries out the window commands. HandleEvent
// lets the views inside act first, then handles resize, close, zoom, Tab and selection by number,
// each command only if Flags allows it. SetState ties the active state and the enabled commands to
// being selected. Zoom and the resize drag both take their limits from SizeLimits.
TWindow::TWindow(const TRect& bounds, std::string_view title, int16_t number)
    : TGroup(bounds), ZoomRect(bounds), Number(number), Title(title) {
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    Frame = new TFrame(GetExtent());
    Insert(Frame);
}

TWindow::~TWindow() {
    // Done here and not left to the base destructor, because by then virtual calls no longer reach
    // TWindow::SetState, which disables the commands.
    if (Owner) Owner->Delete(this);
}

void TWindow::Close() {
    // The window deletes itself, so it must come from new, and a caller must not touch it
    // afterwards unless Valid refused.
    if (Valid(cmClose)) delete this;
}

TPalette& TWindow::GetPalette() const {
    static TPalette palettes[3] = {
        TPalette(cpBlueWindow, sizeof(cpBlueWindow) - 1),
        TPalette(cpCyanWindow, sizeof(cpCyanWindow) - 1),
        TPalette(cpGrayWindow, sizeof(cpGrayWindow) - 1),
    };
    // A Palette outside 0 to 2 falls back to the blue one.
    return palettes[Palette >= 0 && Palette <= 2 ? Palette : 0];
}

namespace {

// A window command is this window's when it names no window or this one.
bool ForMe(const TEvent& event, const TWindow* w) { return !event.InfoPtr || event.InfoPtr == w; }

}   // namespace

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmResize:
            if ((Flags & (wfMove | wfGrow)) && Owner) {
                TPoint min, max;
                SizeLimits(min, max);
                DragView(event, DragMode | (Flags & (wfMove | wfGrow)), Owner->GetExtent(), min, max);
                ClearEvent(event);
            }
            break;
        case cmClose:
            if ((Flags & wfClose) && ForMe(event, this)) {
                ClearEvent(event);
                // A modal window is still in use by the loop that runs it, so it is not deleted
                // here; the command is queued for that loop instead.
                if (State & sfModal) {
                    TEvent cancel = MakeCommandEvent(evCommand, cmCancel);
                    PutEvent(cancel);
                } else {
                    Close();   // may destroy this window: nothing after it
                }
            }
            break;
        case cmZoom:
            if ((Flags & wfZoom) && ForMe(event, this)) {
                Zoom();
                ClearEvent(event);
            }
            break;
        }
    } else if (event.What == evKeyDown) {
        if (event.KeyCode == kbTab) {
            FocusNext(false);
            ClearEvent(event);
        } else if (event.KeyCode == kbShiftTab) {
            FocusNext(true);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Command == cmSelectWindowNum && event.InfoInt == Number &&
               Number != wnNoNumber && (Options & ofSelectable)) {
        Select();
        ClearEvent(event);
    }
}

void TWindow::SetState(uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    if (aState & sfSelected) {
        // This nested call carries sfActive without sfSelected, so it does not enter this branch
        // again.
        SetState(sfActive, enable);
        TCommandSet windowCommands;
        windowCommands += cmNext;
        windowCommands += cmPrev;
        if (Flags & (wfGrow | wfMove)) windowCommands += cmResize;
        if (Flags & wfClose) windowCommands += cmClose;
        if (Flags & wfZoom) windowCommands += cmZoom;
        if (enable) EnableCommands(windowCommands);
        else DisableCommands(windowCommands);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    // Only the minimum is replaced; the maximum stays as TView sets it, and Zoom uses it as the
    // full size.
    min = minWinSize;
}

TScrollBar* TWindow::StandardScrollBar(uint16_t aOptions) {
    TRect r = GetExtent();
    // In a window of 40 by 15 the vertical bar covers column 39, rows 1 to 13, and the horizontal
    // one row 14, columns 2 to 37. The corners stay with the frame.
    if (aOptions & sbVertical) r = TRect(r.B.X - 1, r.A.Y + 1, r.B.X, r.B.Y - 1);
    else r = TRect(r.A.X + 2, r.B.Y - 1, r.B.X - 2, r.B.Y);
    TScrollBar* s = new TScrollBar(r);
    Insert(s);
    if (aOptions & sbHandleKeyboard) s->Options |= ofPostProcess;
    return s;
}

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    // The size alone tells whether the window is zoomed. One dragged to full size therefore goes
    // back to the last ZoomRect saved, or to the constructor's bounds if it was never zoomed.
    if (Size != max) {
        ZoomRect = GetBounds();
        TRect r(0, 0, max.X, max.Y);
        Locate(r);
    } else {
        Locate(ZoomRect);
    }
}

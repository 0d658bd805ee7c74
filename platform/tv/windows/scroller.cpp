// SPDX-License-Identifier: MIT
#include "platform/tv/windows/scroller.h"

#include <algorithm>
#include "platform/tv/windows/scrollbar.h"

// Keeps Delta in step with the linked bars and redraws the view when it moves. A bar's change
// comes back as a broadcast through HandleEvent to ScrollDraw, which copies the bar values into
// Delta. Methods that touch both bars raise DrawLock, so that ScrollDraw only sets DrawFlag, and
// draw once after lowering it.
TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), HScrollBar(aHScrollBar), VScrollBar(aVScrollBar) {
    Options |= ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
}

void TScroller::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    ++DrawLock;
    SetLimit(Limit.X, Limit.Y);
    --DrawLock;
    // The DrawView below covers whatever SetLimit left pending, so the flag is dropped to avoid a
    // second draw.
    DrawFlag = false;
    DrawView();
}

void TScroller::CheckDraw() {
    if (DrawLock == 0 && DrawFlag) {
        DrawFlag = false;
        DrawView();
    }
}

TPalette& TScroller::GetPalette() const {
    static TPalette palette(cpScroller, sizeof(cpScroller) - 1);
    return palette;
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmScrollBarChanged &&
        (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
        ScrollDraw();
    } else if (event.What == evMouseWheel) {
        if (TScrollBar* bar = VScrollBar ? VScrollBar : HScrollBar) {
            bar->HandleEvent(event);
        } else {
            ScrollTo(Delta.X, Delta.Y + event.Wheel * wheelSteps);
            ClearEvent(event);
        }
    }
}

void TScroller::ScrollDraw() {
    TPoint d{HScrollBar ? HScrollBar->Value : Delta.X, VScrollBar ? VScrollBar->Value : Delta.Y};
    if (d == Delta) return;
    // The cursor moves against the scroll to stay on the same text: when Delta.Y goes from 10 to
    // 13, a cursor on row 5 goes to row 2.
    SetCursor(Cursor.X + Delta.X - d.X, Cursor.Y + Delta.Y - d.Y);
    Delta = d;
    if (DrawLock != 0) DrawFlag = true;
    else DrawView();
}

void TScroller::ScrollTo(int x, int y) {
    ++DrawLock;
    if (HScrollBar) HScrollBar->SetValue(x);
    if (VScrollBar) VScrollBar->SetValue(y);
    // Axes without a bar keep Delta themselves, within the limit.
    TPoint d = Delta;
    if (!HScrollBar) d.X = std::clamp(x, 0, std::max(0, Limit.X - Size.X));
    if (!VScrollBar) d.Y = std::clamp(y, 0, std::max(0, Limit.Y - Size.Y));
    if (d != Delta) {
        Delta = d;
        DrawFlag = true;
    }
    --DrawLock;
    // Takes over the bar values if no broadcast has done so yet; when Delta already matches it
    // returns at once, and CheckDraw does the pending draw.
    ScrollDraw();
    CheckDraw();
}

void TScroller::SetLimit(int x, int y) {
    Limit = {x, y};
    ++DrawLock;
    // With 100 columns in a view of 40 the bar runs from 0 to 60, and a page of 39 keeps one
    // column in sight. A limit smaller than the view gives a negative maximum, which SetParams
    // raises to 0.
    if (HScrollBar) HScrollBar->SetParams(HScrollBar->Value, 0, x - Size.X, Size.X - 1, HScrollBar->ArStep);
    if (VScrollBar) VScrollBar->SetParams(VScrollBar->Value, 0, y - Size.Y, Size.Y - 1, VScrollBar->ArStep);
    --DrawLock;
    CheckDraw();
}

void TScroller::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        for (TScrollBar* bar : {HScrollBar, VScrollBar}) {
            if (!bar) continue;
            if (GetState(sfActive | sfSelected)) bar->Show();
            else bar->Hide();
        }
    }
}

// SPDX-License-Identifier: MIT
// TScroller: a view onto a larger area of Limit columns and rows, showing
// it from Delta. Linked scroll bars carry Delta: moving a bar scrolls the
// view, ScrollTo and SetLimit move and range the bars. An axis without a bar
// keeps its own Delta (ScrollTo clamps it to the limit). The wheel over the
// view scrolls through the vertical bar (the horizontal one when there is
// none). The bars show only while the scroller is active or selected.
#pragma once
#include "platform/tv/view.h"

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    TPoint Delta{0, 0};
    TPoint Limit{0, 0};

    void ChangeBounds(const TRect& bounds) override;
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual void ScrollDraw();
    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);
    void SetState(uint16_t aState, bool enable) override;

protected:
    int DrawLock = 0;
    bool DrawFlag = false;
    void CheckDraw();
};

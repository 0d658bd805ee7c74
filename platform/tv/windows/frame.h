// SPDX-License-Identifier: MIT
// TFrame: the border of a TWindow, with its title, number, close icon (left
// of the title bar), zoom icon (right) and, when it can grow, the resize
// corner. Double lines while the window is active, single otherwise. With
// the mouse: the close icon closes (on release over it), the zoom icon or a
// double click on the title bar zooms, a drag of the title bar moves the
// window, and a drag of the lower right corner resizes it. A title marked
// as UTF-8 (Utf8Str) is centred by its display columns.
#pragma once
#include "platform/tv/view.h"

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

protected:
    // The colour of the lines in the frame's present state (dragged,
    // passive or active), as Draw uses it.
    uint16_t LineColor() const;
};

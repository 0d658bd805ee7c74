// SPDX-License-Identifier: MIT
// TWindow: a framed group that can be moved, resized, zoomed and closed.
// Selecting it makes it active and enables the window commands it offers
// (cmNext, cmPrev, and cmResize, cmClose, cmZoom by its flags); cmResize
// moves it with the arrow keys and resizes it with Shift and the arrows
// until Enter (Esc puts it back). cmClose in a modal loop ends the loop with
// cmCancel. Tab and Shift-Tab move the focus among its views; Alt and its
// number select it from anywhere.
#pragma once
#include <string>
#include <string_view>
#include "platform/tv/group.h"

class TFrame;
class TScrollBar;

enum : uint8_t { wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08 };
enum : int16_t { wnNoNumber = 0 };
enum : int16_t { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };

// The smallest a window gets by resizing.
const TPoint minWinSize{16, 6};

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string_view title, int16_t number);
    ~TWindow() override;   // leaves its owner while still a window, giving up its commands

    uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;   // where a zoomed window goes back to
    int16_t Number;
    int16_t Palette = wpBlueWindow;
    TFrame* Frame;
    std::string Title;

    virtual void Close();
    virtual std::string_view GetTitle() const { return Title; }
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    // A scroll bar along the right side (sbVertical) or the bottom, inside
    // the frame, inserted into the window.
    TScrollBar* StandardScrollBar(uint16_t aOptions);
    // Fills the owner, or goes back to ZoomRect when it does already.
    virtual void Zoom();
};

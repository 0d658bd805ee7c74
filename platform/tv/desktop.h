// SPDX-License-Identifier: MIT
// TDeskTop: the area between the menu bar and the status line that holds
// the windows, over a TBackground. cmNext brings the bottom window to the
// top, cmPrev sends the top one to the bottom. On a change of size, windows
// that filled the old desktop fill the new one and the others are moved
// (and, where they no longer fit, shrunk) to stay in view; one moved or
// shrunk so that was not moved or sized since goes back towards its own
// place and size as room comes back. A centred window (ofCentered) is
// centred again in the new size. Windows that cannot be sized (dialogs)
// keep their size and layout: where they do not fit they stand at the top
// left corner, cut by the desktop's edges.
#pragma once
#include <utility>
#include <vector>
#include "platform/tv/group.h"

class TBackground;

class TDeskTop : public TGroup {
public:
    static const char defaultBkgrnd = '\xB0';

    explicit TDeskTop(const TRect& bounds);
    ~TDeskTop() override;

    TBackground* Background;

    virtual TBackground* InitBackground(TRect r);
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    // Lay the tileable visible windows out over r: side by side, or one
    // offset from the next.
    void Tile(const TRect& r);
    void Cascade(const TRect& r);
    virtual void TileError();

private:
    // Windows that filled the desktop at the last change of size, with the
    // bounds they were given: a screen too small for a window's least size
    // must not make it forget that it filled the desktop.
    std::vector<std::pair<TView*, TRect>> Filling;
    // Windows that a change of size moved or made smaller, with the bounds
    // they were given and the bounds they had, so that they get their place
    // and size back when the screen grows again.
    struct TPlaced {
        TView* View;
        TRect Given;
        TRect Wanted;
    };
    std::vector<TPlaced> Placed;
};

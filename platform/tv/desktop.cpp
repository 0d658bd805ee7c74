// SPDX-License-Identifier: MIT
#include "platform/tv/desktop.h"

#include <algorithm>
#include <vector>
#include "platform/tv/background.h"
#include "platform/tv/program.h"
#include "platform/tv/windows/window.h"

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    Background = InitBackground(GetExtent());
    if (Background) Insert(Background);
}

TDeskTop::~TDeskTop() {
    if (DeskTop == this) DeskTop = nullptr;
}

TBackground* TDeskTop::InitBackground(TRect r) { return new TBackground(r, defaultBkgrnd); }

void TDeskTop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.What != evCommand) return;
    switch (event.Command) {
    case cmNext:
        if (Valid(cmReleasedFocus)) SelectNext(false);
        break;
    case cmPrev:
        if (Valid(cmReleasedFocus) && Current) Current->PutInFrontOf(Background);
        break;
    default: return;
    }
    ClearEvent(event);
}

namespace {

// A window the user cannot size (a dialog) is laid out for its size: a change
// of the desktop's size moves it (to the top left corner where it does not
// fit) but keeps its size.
bool IsFixed(const TView* p) {
    auto* w = dynamic_cast<const TWindow*>(p);
    return w && !(w->Flags & wfGrow);
}

}   // namespace

void TDeskTop::ChangeBounds(const TRect& bounds) {
    // Windows keep their own size whatever their grow mode: remember where they were.
    TRect oldExtent = GetExtent();
    std::vector<std::pair<TView*, TRect>> windows;
    std::vector<std::pair<TView*, TRect>> filled;
    ForEach([&](TView* p) {
        if (p == Background) return;
        TRect b = p->GetBounds();
        // One squeezed to the whole desktop by the last change did not fill it,
        // nor does a dialog that happens to be as large as the desktop.
        bool squeezed = IsFixed(p) || std::any_of(Placed.begin(), Placed.end(),
                                                  [&](const TPlaced& s) { return s.View == p && s.Given == b; });
        bool fills = !squeezed &&
                     (b == oldExtent || std::find(Filling.begin(), Filling.end(), std::pair{p, b}) != Filling.end());
        (fills ? filled : windows).push_back({p, b});
    });
    TPoint d = (bounds.B - bounds.A) - Size;
    if (d == TPoint{0, 0}) {
        TGroup::ChangeBounds(bounds);
        return;
    }
    Lock();
    // Only the background follows the grow modes; the windows are placed below.
    SetBounds(bounds);
    Clip = GetExtent();
    if (Background) {
        TRect r;
        Background->CalcBounds(r, d);
        Background->ChangeBounds(r);
    }
    TRect ext = GetExtent();
    Filling.clear();
    for (auto& [p, old] : filled) {
        TRect r = ext;
        p->Locate(r);
        Filling.push_back({p, p->GetBounds()});
    }
    std::vector<TPlaced> placed;
    for (auto& [p, old] : windows) {
        // A window that an earlier change moved or shrank, and that was not
        // moved or sized since, goes back towards its own place and size as
        // room comes back.
        TRect want = old;
        for (const TPlaced& s : Placed)
            if (s.View == p && s.Given == old) want = s.Wanted;
        const TPoint wanted = want.B - want.A;
        bool fixed = IsFixed(p);
        TPoint size = fixed ? wanted : TPoint{std::min(wanted.X, ext.B.X), std::min(wanted.Y, ext.B.Y)};
        TPoint at{std::clamp(want.A.X, 0, std::max(0, ext.B.X - size.X)),
                  std::clamp(want.A.Y, 0, std::max(0, ext.B.Y - size.Y))};
        // A centred one is centred again in the new size.
        if (p->Options & ofCenterX) at.X = std::max(0, (ext.B.X - size.X) / 2);
        if (p->Options & ofCenterY) at.Y = std::max(0, (ext.B.Y - size.Y) / 2);
        TRect r(at, at + size);
        if (fixed) p->ChangeBounds(r);
        else p->Locate(r);
        if (p->GetBounds() != want) placed.push_back({p, p->GetBounds(), want});
    }
    Placed = std::move(placed);
    LockedArea = ext;
    Unlock();
}

namespace {

std::vector<TView*> Tileable(TDeskTop* d) {
    std::vector<TView*> views;
    d->ForEach([&](TView* p) {
        if ((p->Options & ofTileable) && (p->State & sfVisible)) views.push_back(p);
    });
    return views;
}

}   // namespace

void TDeskTop::Tile(const TRect& r) {
    std::vector<TView*> views = Tileable(this);
    int n = static_cast<int>(views.size());
    if (n == 0) return;
    int cols = 1;
    while (cols * cols < n) ++cols;
    int rows = (n + cols - 1) / cols;
    int w = r.B.X - r.A.X, h = r.B.Y - r.A.Y;
    if (w / cols < 1 || h / rows < 1) {
        TileError();
        return;
    }
    // The first columns hold rows - 1 views when n does not fill the grid.
    int shortCols = cols * rows - n;
    Lock();
    int i = 0;
    for (int c = 0; c < cols; ++c) {
        int inCol = c < shortCols ? rows - 1 : rows;
        for (int k = 0; k < inCol && i < n; ++k, ++i) {
            TRect t(r.A.X + c * w / cols, r.A.Y + k * h / inCol, r.A.X + (c + 1) * w / cols,
                    r.A.Y + (k + 1) * h / inCol);
            views[n - 1 - i]->Locate(t);
        }
    }
    Unlock();
}

void TDeskTop::Cascade(const TRect& r) {
    std::vector<TView*> views = Tileable(this);
    int n = static_cast<int>(views.size());
    if (n == 0) return;
    TPoint min, max;
    views.front()->SizeLimits(min, max);
    if (r.B.X - r.A.X - (n - 1) < min.X || r.B.Y - r.A.Y - (n - 1) < min.Y) {
        TileError();
        return;
    }
    Lock();
    // The bottom window at the top left corner, each one above it a step further in.
    for (int i = 0; i < n; ++i) {
        int step = n - 1 - i;
        TRect t(r.A.X + step, r.A.Y + step, r.B.X, r.B.Y);
        views[i]->Locate(t);
    }
    Unlock();
}

void TDeskTop::TileError() {}

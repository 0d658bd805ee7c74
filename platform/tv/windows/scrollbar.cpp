// SPDX-License-Identifier: MIT
#include "platform/tv/windows/scrollbar.h"

#include <algorithm>
#include "platform/tv/group.h"

namespace {
// Draws a bar and turns mouse, wheel and key input into a new Value. Every input path ends in
// SetValue, which goes through SetParams; that clamps the value, redraws the bar and, when Value
// moved, calls ScrollDraw to broadcast it to the owner. Drawing, hit testing and dragging share
// one cell numbering: cell 0 and cell GetSize()-1 are the arrows, and the thumb moves between
// them.
const char verticalChars[] = "\x1E\x1F\xB1\xFE\xB2";
const char horizontalChars[] = "\x11\x10\xB1\xFE\xB2";
}   // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    EventMask |= evMouseWheel;
    if (Vertical()) {
        GrowMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        Chars = verticalChars;
    } else {
        GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        Chars = horizontalChars;
    }
}

void TScrollBar::Draw() { DrawPos(GetPos()); }

void TScrollBar::DrawPos(int pos) {
    TDrawBuffer b;
    int s = GetSize() - 1;
    b.MoveChar(0, Chars[0], static_cast<uint8_t>(GetColor(2)), 1);
    // An empty range has nowhere to scroll, so the track is filled with its own character and gets
    // no thumb.
    if (Max == Min) {
        b.MoveChar(1, Chars[4], static_cast<uint8_t>(GetColor(1)), s - 1);
    } else {
        b.MoveChar(1, Chars[2], static_cast<uint8_t>(GetColor(1)), s - 1);
        b.MoveChar(pos, Chars[3], static_cast<uint8_t>(GetColor(3)), 1);
    }
    b.MoveChar(s, Chars[1], static_cast<uint8_t>(GetColor(2)), 1);
    WriteBuf(0, 0, Size.X, Size.Y, b);
}

// The thumb's cell, 1..GetSize()-2.
int TScrollBar::GetPos() const {
    long r = static_cast<long>(Max) - Min;
    if (r == 0) return 1;
    // Adding half the range rounds to the nearest cell. With GetSize() 13, range 0 to 100 and
    // Value 50 this is (50 * 10 + 50) / 100 + 1 = 6, the middle of cells 1 to 11.
    return static_cast<int>(((static_cast<long>(Value) - Min) * (GetSize() - 3) + (r >> 1)) / r + 1);
}

// At least 3, so that there is a cell for the thumb and GetSize() - 3 in GetPos is not negative.
int TScrollBar::GetSize() const { return std::max(3, Vertical() ? Size.Y : Size.X); }

TPalette& TScrollBar::GetPalette() const {
    static TPalette palette(cpScrollBar, sizeof(cpScrollBar) - 1);
    return palette;
}

int TScrollBar::PartAt(TPoint m) const {
    TRect extent = GetExtent();
    if (!extent.Contains(m)) return -1;
    int mark = Vertical() ? m.Y : m.X;
    int p = GetPos(), s = GetSize() - 1;
    if (mark == p) return sbIndicator;
    int part = mark < 1 ? sbLeftArrow : mark < p ? sbPageLeft : mark < s ? sbPageRight : sbRightArrow;
    // The vertical parts follow the horizontal ones in the same order, so adding 4 turns
    // sbPageLeft (2) into sbPageUp (6).
    return Vertical() ? part + 4 : part;
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        Message(Owner, evBroadcast, cmScrollBarClicked, this);
        int clickPart = PartAt(MakeLocal(event.Where));
        if (clickPart < 0) break;
        if (clickPart != sbIndicator) {
            // Held down, the arrow or page area repeats while the pointer stays on it.
            do {
                // The part is looked up afresh on each repeat: once paging has brought the thumb
                // under the pointer it is sbIndicator, and the value stops there.
                if (PartAt(MakeLocal(event.Where)) == clickPart) SetValue(Value + ScrollStep(clickPart));
            } while (MouseEvent(event, evMouseAuto));
        } else {
            TRect extent = GetExtent();
            // The pointer may stray one cell off the bar without losing the drag.
            extent.Grow(1, 1);
            int p = GetPos(), s = GetSize() - 1;
            bool tracking = true;
            do {
                TPoint m = MakeLocal(event.Where);
                tracking = extent.Contains(m);
                // Value does not change during the drag, so off the bar GetPos() still gives the
                // starting cell and the thumb jumps back there.
                int i = tracking ? std::clamp(Vertical() ? m.Y : m.X, 1, std::max(1, s - 1)) : GetPos();
                if (i != p) {
                    DrawPos(i);
                    p = i;
                }
            } while (MouseEvent(event, evMouseMove));
            // A release off the bar leaves Value alone. With s at 2 the thumb has a single cell,
            // and the division below would be by zero.
            if (tracking && s > 2) {
                s -= 2;
                // The reverse of GetPos: with 13 cells s is now 10, and cell 6 in a range of 0 to
                // 100 gives (5 * 100 + 5) / 10 = 50.
                SetValue(static_cast<int>(((static_cast<long>(p) - 1) * (static_cast<long>(Max) - Min) + (s >> 1)) / s +
                                          Min));
            }
        }
        ClearEvent(event);
        break;
    }
    case evMouseWheel:
        SetValue(Value + event.Wheel * wheelSteps * ArStep);
        ClearEvent(event);
        break;
    case evKeyDown: {
        if (!(State & sfVisible)) break;
        int part = sbIndicator, i = Value;
        if (!Vertical()) {
            switch (event.KeyCode) {
            case kbLeft: part = sbLeftArrow; break;
            case kbRight: part = sbRightArrow; break;
            case kbCtrlLeft: part = sbPageLeft; break;
            case kbCtrlRight: part = sbPageRight; break;
            case kbHome: i = Min; break;
            case kbEnd: i = Max; break;
            // Returning before ClearEvent leaves a key the bar does not use for other views.
            default: return;
            }
        } else {
            switch (event.KeyCode) {
            case kbUp: part = sbUpArrow; break;
            case kbDown: part = sbDownArrow; break;
            case kbPgUp: part = sbPageUp; break;
            case kbPgDn: part = sbPageDown; break;
            case kbCtrlPgUp: i = Min; break;
            case kbCtrlPgDn: i = Max; break;
            default: return;
            }
        }
        ClearEvent(event);
        if (part != sbIndicator) i = Value + ScrollStep(part);
        SetValue(i);
        break;
    }
    }
}

void TScrollBar::ScrollDraw() { Message(Owner, evBroadcast, cmScrollBarChanged, this); }

int TScrollBar::ScrollStep(int part) {
    // Bit 1 of the part picks page or arrow, bit 0 the direction: sbPageUp (6) gives -PgStep,
    // sbDownArrow (5) gives +ArStep. sbIndicator has no step, so HandleEvent tests for it first.
    int step = (part & 2) ? PgStep : ArStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    // std::clamp needs its bounds in order; a range of 0 to -5 becomes 0 to 0.
    if (aMax < aMin) aMax = aMin;
    aValue = std::clamp(aValue, aMin, aMax);
    int old = Value;
    if (old != aValue || Min != aMin || Max != aMax) {
        Value = aValue;
        Min = aMin;
        Max = aMax;
        DrawView();
        // A new range that leaves Value as it was redraws the bar but broadcasts nothing.
        if (old != aValue) ScrollDraw();
    }
    PgStep = aPgStep;
    ArStep = aArStep;
}

void TScrollBar::SetRange(int aMin, int aMax) { SetParams(Value, aMin, aMax, PgStep, ArStep); }
void TScrollBar::SetStep(int aPgStep, int aArStep) { SetParams(Value, Min, Max, aPgStep, aArStep); }
void TScrollBar::SetValue(int aValue) { SetParams(aValue, Min, Max, PgStep, ArStep); }

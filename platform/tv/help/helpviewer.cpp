// SPDX-License-Identifier: MIT
#include "platform/tv/help/helpviewer.h"

#include <algorithm>
#include "platform/tv/help/helpfile.h"
#include "platform/tv/windows/scrollbar.h"

// Shows a topic through a scrolling window onto its wrapped lines. Topic, Delta and Selected are
// the shared state: Layout wraps the topic and sets the scroll limits, Draw colours the visible
// part, and keys and clicks change the selection. Follow saves the current place in History before
// SwitchToTopic replaces it, and GoBack restores it. A new topic must go through Layout before its
// lines are drawn or searched.
THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar, THelpFile* file,
                         uint16_t context)
    : TScroller(bounds, aHScrollBar, aVScrollBar), HFile(file), Context(context) {
    Options |= ofSelectable;
    GrowMode = gfGrowHiX | gfGrowHiY;
    Topic = HFile->GetTopic(context);
    Layout();
    SelectFirst();
}

THelpViewer::~THelpViewer() { delete HFile; }

TPalette& THelpViewer::GetPalette() const {
    // The literal's closing null is not a palette entry, hence the 1 taken off.
    static TPalette palette(cpHelpViewer, sizeof(cpHelpViewer) - 1);
    return palette;
}

void THelpViewer::Layout() {
    // The text at the top stays at the top after the wrap.
    const int top = Topic->NumLines() > 0 && Delta.Y < Topic->NumLines() ? Topic->LineStart(Delta.Y) : 0;
    Topic->SetWidth(Size.X);
    int line = 0;
    while (line + 1 < Topic->NumLines() && Topic->LineStart(line + 1) <= top) ++line;
    SetLimit(Topic->LongestLine(), Topic->NumLines());
    ScrollTo(Delta.X, line);
}

void THelpViewer::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    // The lock holds back drawing while Layout moves the limits and position; the pending flag is
    // then dropped because DrawView paints the whole view anyway.
    ++DrawLock;
    Layout();
    --DrawLock;
    DrawFlag = false;
    DrawView();
}

void THelpViewer::Draw() {
    const uint8_t normal = static_cast<uint8_t>(GetColor(1));
    const uint8_t keyword = static_cast<uint8_t>(GetColor(2));
    const uint8_t selected = static_cast<uint8_t>(GetColor(3));
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        // Blanks the row first, which also covers the space after short lines and below the last
        // one.
        b.MoveChar(0, ' ', normal, Size.X);
        const int line = Delta.Y + y;
        if (line < Topic->NumLines()) {
            std::string_view text = Topic->GetLine(line);
            const int start = Topic->LineStart(line);
            for (int x = 0; x < Size.X && x < maxViewWidth && Delta.X + x < static_cast<int>(text.size()); ++x) {
                // Turns a screen cell into a text offset: a line starting at 120, scrolled 5
                // columns, has offset 128 at x 3.
                const int offset = start + Delta.X + x;
                const int ref = Topic->CrossRefAt(offset);
                b.MoveChar(x, text[Delta.X + x], ref < 0 ? normal : ref == Selected ? selected : keyword, 1);
            }
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

void THelpViewer::Select(int ref) {
    Selected = ref;
    if (ref < 0 || Topic->NumLines() == 0) return;
    int line, column;
    Topic->CrossRefPlace(ref, line, column);
    const int length = Topic->CrossRefs()[ref].Length;
    TPoint d = Delta;
    if (line < d.Y) d.Y = line;
    if (line >= d.Y + Size.Y) d.Y = line - Size.Y + 1;
    // Brings the reference's end into view unless that would hide its start. In a view 40 wide,
    // column 70 with length 20 scrolls to 50, but with length 60 to 70.
    if (column < d.X) d.X = column;
    else if (column + length > d.X + Size.X) d.X = std::min(column, column + length - Size.X);
    if (d != Delta) ScrollTo(d.X, d.Y);
}

// A topic opens at its heading: its first reference is selected for Enter
// but not scrolled to, or the heading and first paragraph would go unseen.
void THelpViewer::SelectFirst() { Selected = Topic->CrossRefs().empty() ? -1 : 0; }

void THelpViewer::SwitchToTopic(uint16_t context) {
    Context = context;
    Topic = HFile->GetTopic(context);
    // Layout passes Delta.X on to ScrollTo, so without this a sideways scroll would carry over
    // into the new topic.
    Delta = {0, 0};
    Layout();
    SelectFirst();
    DrawView();
}

void THelpViewer::Follow() {
    if (Selected < 0) return;
    // Saved before the switch, which overwrites all three values.
    History.push_back({Context, Selected, Delta});
    SwitchToTopic(Topic->CrossRefs()[Selected].Ref);
}

void THelpViewer::GoBack() {
    if (History.empty()) return;
    TVisit v = History.back();
    History.pop_back();
    SwitchToTopic(v.Context);
    // Must follow SwitchToTopic, which goes to the top and selects the first reference. Calling
    // that rather than Follow also keeps the return out of History.
    ScrollTo(v.Delta.X, v.Delta.Y);
    if (v.Selected < static_cast<int>(Topic->CrossRefs().size())) Selected = v.Selected;
    DrawView();
}

void THelpViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    const int refs = static_cast<int>(Topic->CrossRefs().size());
    switch (event.What) {
    case evKeyDown:
        switch (event.KeyCode) {
        case kbTab:
        case kbShiftTab:
            if (refs > 0) {
                // Adding refs - 1 steps back without a negative remainder: with 4 references,
                // Shift-Tab from 0 gives 3 % 4, the last one.
                const int step = event.KeyCode == kbTab ? 1 : refs - 1;
                Select(Selected < 0 ? 0 : (Selected + step) % refs);
                DrawView();
            }
            break;
        case kbEnter: Follow(); break;
        case kbAltF1: GoBack(); break;
        // Leaves other keys uncleared, so that THelpWindow can still act on Esc.
        default: return;
        }
        ClearEvent(event);
        break;
    case evMouseDown: {
        const TPoint m = MakeLocal(event.Where);
        const int line = Delta.Y + m.Y;
        // A click past the end of a line must not count on into the text of the next one.
        if (line < Topic->NumLines() && Delta.X + m.X < static_cast<int>(Topic->GetLine(line).size())) {
            const int ref = Topic->CrossRefAt(Topic->LineStart(line) + Delta.X + m.X);
            if (ref >= 0) {
                Selected = ref;
                DrawView();
                if (event.Double()) Follow();
            }
        }
        ClearEvent(event);
        break;
    }
    }
}

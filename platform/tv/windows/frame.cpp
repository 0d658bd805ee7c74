// SPDX-License-Identifier: MIT
#include "platform/tv/windows/frame.h"

#include <algorithm>
#include <string>
#include "platform/tv/windows/window.h"

namespace {

// Corners and sides: top left, top, top right, side, bottom left, bottom right.
const char singleLines[] = "\xDA\xC4\xBF\xB3\xC0\xD9";
// Used for an active window that is not being dragged. Draw indexes both tables alike, so the
// order must match singleLines.
const char doubleLines[] = "\xC9\xCD\xBB\xBA\xC8\xBC";

// The tildes switch between the two colours given to MoveCStr and take up no column, so the icon
// is three cells wide.
const char closeIcon[] = "[~\xFE~]";
const char zoomIcon[] = "[~\x18~]";
const char unzoomIcon[] = "[~\x12~]";
const char growIcon[] = "~\xC4\xD9~";

// Takes frame coordinates; columns 2 to 4 are where Draw puts closeIcon.
bool OnCloseIcon(TPoint m) { return m.Y == 0 && m.X >= 2 && m.X <= 4; }

}   // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
}

uint16_t TFrame::LineColor() const {
    // Dragging is tested first and so wins over active, as it does in Draw. The low byte colours
    // the lines, the high byte the marked part of the icons.
    if (State & sfDragging) return GetColor(0x0505);
    return GetColor(State & sfActive ? 0x0503 : 0x0101);
}

void TFrame::Draw() {
    // Null when the owner is not a window; the border is then drawn without number, title or
    // icons.
    TWindow* w = dynamic_cast<TWindow*>(Owner);
    uint16_t cTitle;
    const char* lines = singleLines;
    if (State & sfDragging) {
        cTitle = 0x0005;
    } else if (!(State & sfActive)) {
        cTitle = 0x0002;
    } else {
        cTitle = 0x0004;
        lines = doubleLines;
    }
    uint16_t frameColor = LineColor();
    uint8_t titleColor = static_cast<uint8_t>(GetColor(cTitle));
    const int width = Size.X;
    // False during a drag as well, which hides the icons until it ends.
    const bool active = (State & (sfActive | sfDragging)) == sfActive;

    TDrawBuffer b;
    b.MoveChar(0, lines[1], frameColor & 0xFF, width);
    b.PutChar(0, lines[0]);
    b.PutChar(width - 1, lines[2]);
    if (w) {
        // Just one cell is set aside, so numbers from 10 up are not shown. The zoom icon fills
        // width - 5 to width - 3, which moves the number further left.
        if (w->Number > wnNoNumber && w->Number < 10)
            b.PutChar(width - ((w->Flags & wfZoom) ? 7 : 3), static_cast<char>('0' + w->Number));
        int room = width - 10;
        std::string_view title = w->GetTitle();
        if (room > 0 && !title.empty()) {
            // A title marked as UTF-8 counts by display columns.
            int l = std::min(StrColumns(title), room);
            // Centres the title with a space on either side: width 40 and 10 columns give i = 15,
            // with spaces at 14 and 25.
            int i = (width - l) >> 1;
            b.PutChar(i - 1, ' ');
            if (IsUtf8Str(title)) l = b.MoveUtf8(i, Utf8Body(title), titleColor, 0, l);
            else b.MoveStr(i, title.substr(0, l), titleColor);
            b.PutChar(i + l, ' ');
        }
        if (active) {
            if (w->Flags & wfClose) b.MoveCStr(2, closeIcon, frameColor);
            if (w->Flags & wfZoom) {
                TPoint min, max;
                w->SizeLimits(min, max);
                // A window already at its largest size shows the icon for going back.
                b.MoveCStr(width - 5, w->Size == max ? unzoomIcon : zoomIcon, frameColor);
            }
        }
    }
    WriteLine(0, 0, width, 1, b);

    b.MoveChar(0, ' ', frameColor & 0xFF, width);
    b.PutChar(0, lines[3]);
    b.PutChar(width - 1, lines[3]);
    // A height of 2 or less leaves no rows here, and WriteLine then writes nothing.
    WriteLine(0, 1, width, Size.Y - 2, b);

    b.MoveChar(0, lines[1], frameColor & 0xFF, width);
    b.PutChar(0, lines[4]);
    b.PutChar(width - 1, lines[5]);
    if (w && active && (w->Flags & wfGrow)) b.MoveCStr(width - 2, growIcon, frameColor);
    // With a single row the bottom line would overwrite the title.
    if (Size.Y > 1) WriteLine(0, Size.Y - 1, width, 1, b);
}

TPalette& TFrame::GetPalette() const {
    static TPalette palette(cpFrame, sizeof(cpFrame) - 1);
    return palette;
}

namespace {

void DragWindow(TFrame* f, TWindow* w, TEvent& event, uint8_t mode) {
    if (!w->Owner) return;
    TPoint min, max;
    w->SizeLimits(min, max);
    // Combines the window's own limit flags with the action asked for and keeps the drag within
    // its owner's extent.
    w->DragView(event, w->DragMode | mode, w->Owner->GetExtent(), min, max);
    f->ClearEvent(event);
}

void PutCommand(TView* v, uint16_t command, TWindow* w) {
    // The event carries the window, so the receiver can tell which one is meant.
    TEvent e = MakeCommandEvent(evCommand, command, w);
    v->PutEvent(e);
}

}   // namespace

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    TWindow* w = dynamic_cast<TWindow*>(Owner);
    if (!w || event.What != evMouseDown) return;
    TPoint m = MakeLocal(event.Where);
    const bool active = (State & sfActive) != 0;
    if (m.Y == 0) {
        if ((w->Flags & wfClose) && active && OnCloseIcon(m)) {
            // Follows the mouse to its release; letting go away from the icon leaves the window
            // open.
            while (MouseEvent(event, evMouseMove)) {
            }
            if (OnCloseIcon(MakeLocal(event.Where))) PutCommand(this, cmClose, w);
            ClearEvent(event);
        } else if ((w->Flags & wfZoom) && active && (event.Double() || (m.X >= Size.X - 5 && m.X <= Size.X - 3))) {
            PutCommand(this, cmZoom, w);
            ClearEvent(event);
        } else if (w->Flags & wfMove) {
            // The rest of the top row drags the window, active or not.
            DragWindow(this, w, event, dmDragMove);
        }
    } else if (active && (w->Flags & wfGrow) && m.X >= Size.X - 2 && m.Y >= Size.Y - 1) {
        // Reached from the last two columns of the bottom row, the cells growIcon covers.
        DragWindow(this, w, event, dmDragGrow);
    }
}

void TFrame::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Tests by mask, so a combined change redraws too; the lines, colours and icons depend on both
    // flags.
    if (aState & (sfActive | sfDragging)) DrawView();
}

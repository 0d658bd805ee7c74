// SPDX-License-Identifier: MIT
#include "platform/tv/controls/listviewer.h"

#include <algorithm>
#include "platform/tv/group.h"
#include "platform/tv/windows/scrollbar.h"

namespace {
// Shows numbered items in columns and keeps Focused, TopItem and the scroll bars in step. Keys,
// mouse, wheel and the vertical bar all lead to FocusItemNum, which clamps the number, lets
// FocusItem scroll and then redraws. Draw asks GetText and IsSelected for each item it shows, so a
// derived view supplies the contents through overrides. SetRange must be called when the number of
// items changes, since the clamping and the bar's limits rest on Range.
const char dividerChar = '\xB3';
}

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols)) {
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    SetBarSteps();
    if (HScrollBar) HScrollBar->SetStep(std::max(1, Size.X / NumCols), 1);
}

// A page is the rows shown less one (one row stays in view), or whole
// columns when there are several.
void TListViewer::SetBarSteps() {
    if (!VScrollBar) return;
    // With 10 rows and one column a page is 9 items and an arrow step 1; with two columns they are
    // 20 and 10, so an arrow click moves a whole column.
    if (NumCols == 1) VScrollBar->SetStep(std::max(1, Size.Y - 1), 1);
    else VScrollBar->SetStep(std::max(1, PageItems()), std::max(1, Size.Y));
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    SetBarSteps();
    if (HScrollBar) HScrollBar->SetStep(std::max(1, Size.X / NumCols), HScrollBar->ArStep);
    // The new size may leave the focused item out of view, so it is focused again to correct
    // TopItem.
    if (Range > 0) FocusItem(Focused);
}

TPalette& TListViewer::GetPalette() const {
    static TPalette palette(cpListViewer, sizeof(cpListViewer) - 1);
    return palette;
}

void TListViewer::Draw() {
    const bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const uint8_t normal = static_cast<uint8_t>(GetColor(active ? 1 : 2));
    const uint8_t focused = static_cast<uint8_t>(GetColor(3));
    const uint8_t selected = static_cast<uint8_t>(GetColor(4));
    const uint8_t divider = static_cast<uint8_t>(GetColor(5));
    const int indent = HScrollBar ? std::max(0, HScrollBar->Value) : 0;
    const int colWidth = ColWidth();
    bool cursorSet = false;
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        for (int j = 0; j < NumCols; ++j) {
            // Items run down a column first: with TopItem 5 and 10 rows, row 2 of the second
            // column shows item 17.
            const int item = TopItem + j * Size.Y + y;
            const int x = j * colWidth;
            uint8_t color = normal;
            // Range is tested because Focused is 0 in an empty list too, where no row may look
            // focused.
            if (active && item == Focused && Range > 0) {
                color = focused;
                SetCursor(x + 1, y);
                cursorSet = true;
            } else if (item < Range && IsSelected(item)) {
                color = selected;
            }
            b.MoveChar(x, ' ', color, colWidth);
            if (item < Range) {
                const std::string text = GetText(item, 255);
                // The text gets the column less a blank on the left and the divider on the right.
                // The byte branch compares the length with indent first, as substr throws for a
                // start past the end.
                if (IsUtf8Str(text)) b.MoveUtf8(x + 1, Utf8Body(text), 0, indent, colWidth - 2);
                else if (static_cast<int>(text.size()) > indent)
                    b.MoveStr(x + 1, std::string_view(text).substr(indent, colWidth - 2), 0);
                if (ShowMarkers && item == Focused && !active) {
                    b.PutChar(x, '\x10');
                    b.PutChar(x + colWidth - 2, '\x11');
                }
            } else if (item == 0 && Range == 0) {
                b.MoveStr(x + 1, "<empty>", 0);
            }
            // ColWidth is one more than an even share, which puts the last divider outside the
            // view: with 20 columns and NumCols 1 it lands at column 20, and WriteLine writes only
            // 0 to 19.
            b.MoveChar(x + colWidth - 1, dividerChar, divider, 1);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    // Without a focused row drawn as active, the cursor is put outside the view.
    if (!cursorSet) SetCursor(-1, -1);
}

int TListViewer::ItemAt(TPoint local) const { return TopItem + (local.X / ColWidth()) * Size.Y + local.Y; }

void TListViewer::FocusItem(int item) {
    // Set before the bar moves, so that a cmScrollBarChanged arriving for this change finds Value
    // equal to Focused and does not focus the item again.
    Focused = item;
    if (VScrollBar) VScrollBar->SetValue(item);
    if (item < TopItem) {
        // With several columns the top stays at the start of a column: for 10 rows, item 27 gives
        // 20.
        TopItem = NumCols == 1 ? item : item - item % std::max(1, Size.Y);
    } else if (item >= TopItem + PageItems()) {
        // Brings the item into the last row or column. With 10 rows, item 25 in one column gives
        // 16, and item 45 in two columns gives 30, so 30..49 are shown.
        TopItem = NumCols == 1 ? item - Size.Y + 1 : item - item % std::max(1, Size.Y) - Size.Y * (NumCols - 1);
    }
    TopItem = std::max(0, TopItem);
}

void TListViewer::FocusItemNum(int item) {
    // An empty list has no valid item, and std::clamp needs a lower bound that is not above the
    // upper one.
    if (Range <= 0) return;
    item = std::clamp(item, 0, Range - 1);
    FocusItem(item);
    DrawView();
}

std::string TListViewer::GetText(int, int) { return {}; }

bool TListViewer::IsSelected(int item) { return item == Focused; }

void TListViewer::SelectItem(int) { Message(Owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::SetRange(int aRange) {
    Range = std::max(0, aRange);
    // A focus beyond the new end returns to the first item, not the last. This comes before
    // SetParams, which passes Focused on as the bar's value.
    if (Focused >= Range) Focused = 0;
    if (TopItem >= Range) TopItem = 0;
    if (VScrollBar) VScrollBar->SetParams(Focused, 0, std::max(0, Range - 1), VScrollBar->PgStep, VScrollBar->ArStep);
    DrawView();
}

void TListViewer::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive | sfFocused)) DrawView();
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        if (Range <= 0) {
            ClearEvent(event);
            break;
        }
        // Read before the loop, because MouseEvent replaces the event.
        const bool isDouble = event.Double();
        const int before = Focused;
        do {
            const TPoint m = MakeLocal(event.Where);
            int item = Focused;
            if (GetExtent().Contains(m)) {
                // May be past the last item; FocusItemNum then takes the last one, so a click on a
                // blank row focuses it.
                item = ItemAt(m);
            } else if (NumCols == 1 || m.X < 0 || m.X >= Size.X) {
                // Outside: step towards the pointer, once a tick while it stays there.
                if (m.Y < 0 || m.X < 0) item = Focused - 1;
                else if (m.Y >= Size.Y || m.X >= Size.X) item = Focused + 1;
            }
            if (item != Focused) FocusItemNum(item);
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
        // A double click selects only if the focus stayed on the item it had at the press.
        if (isDouble && Focused == before) SelectItem(Focused);
        ClearEvent(event);
        break;
    }
    case evMouseWheel:
        FocusItemNum(Focused + event.Wheel * wheelSteps);
        ClearEvent(event);
        break;
    case evKeyDown: {
        if (!(State & sfSelected)) break;
        if ((event.KeyCode == kbEnter || event.CharCode == ' ') && Range > 0) {
            SelectItem(Focused);
            ClearEvent(event);
            break;
        }
        int item;
        switch (event.KeyCode) {
        case kbUp: item = Focused - 1; break;
        case kbDown: item = Focused + 1; break;
        case kbRight:
            // Returns without clearing the event, so the key is left for other views.
            if (NumCols == 1) return;
            item = Focused + Size.Y;
            break;
        case kbLeft:
            if (NumCols == 1) return;
            item = Focused - Size.Y;
            break;
        case kbPgDn: item = Focused + PageItems(); break;
        case kbPgUp: item = Focused - PageItems(); break;
        case kbHome: item = TopItem; break;
        // On a partly filled page this lies past the end and is clamped to the last item.
        case kbEnd: item = TopItem + PageItems() - 1; break;
        case kbCtrlPgDn: item = Range - 1; break;
        case kbCtrlPgUp: item = 0; break;
        default: return;
        }
        FocusItemNum(item);
        ClearEvent(event);
        break;
    }
    case evBroadcast:
        if (!(Options & ofSelectable)) break;
        if (event.Command == cmScrollBarClicked && event.InfoPtr != nullptr &&
            (event.InfoPtr == HScrollBar || event.InfoPtr == VScrollBar)) {
            Select();
        } else if (event.Command == cmScrollBarChanged) {
            if (VScrollBar && event.InfoPtr == VScrollBar) {
                // The comparison skips the changes that FocusItem itself made to the bar.
                if (VScrollBar->Value != Focused) FocusItemNum(VScrollBar->Value);
            } else if (HScrollBar && event.InfoPtr == HScrollBar) {
                // Draw reads the horizontal bar's value as its indent, so a redraw is enough.
                DrawView();
            }
        }
        break;
    }
}

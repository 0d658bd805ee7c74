// SPDX-License-Identifier: MIT
#include "platform/tv/controls/cluster.h"
#include <algorithm>
#include <cstring>
#include "platform/tv/group.h"
#include "platform/tv/system/hotkey.h"

namespace {
// Lays out marked items in columns and handles their focus, mouse and keys, leaving the meaning of
// Value to the subclass through Mark and Press. ItemPos and ColumnWidth define the layout for both
// drawing and hit testing, so the two agree. Sel is the item the keys act on; moving it does not
// press it here, though a subclass may add that.
const int markWidth = 5;   // " [X] " before the text
}

TSItem* NewSItem(std::string_view text, TSItem* next) {
    auto* p = new TSItem;
    p->Value = text;
    p->Next = next;
    return p;
}

TCluster::TCluster(const TRect& bounds, TSItem* strings) : TView(bounds) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    State |= sfCursorVis;
    // The texts are moved out and each node is freed, so the caller must not use the list
    // afterwards. A null list gives a cluster without items.
    while (strings) {
        Strings.push_back(std::move(strings->Value));
        TSItem* next = strings->Next;
        delete strings;
        strings = next;
    }
}

TPalette& TCluster::GetPalette() const {
    static TPalette palette(std::string_view(cpCluster, sizeof(cpCluster) - 1));
    return palette;
}

std::size_t TCluster::DataSize() { return sizeof(Value); }
// rec must have room for the two bytes of Value; memcpy puts no alignment demand on it.
void TCluster::GetData(void* rec) { std::memcpy(rec, &Value, sizeof(Value)); }
void TCluster::SetData(void* rec) {
    std::memcpy(&Value, rec, sizeof(Value));
    DrawView();
}

int TCluster::ColumnWidth(int column) const {
    // At least one row, as ItemPos and ItemAt divide by the same number.
    int rows = std::max(1, Size.Y), w = 0;
    int first = column * rows, last = std::min<int>(first + rows, Strings.size());
    for (int i = first; i < last; ++i) w = std::max(w, CStrLen(Strings[i]));
    // The extra column separates neighbours: a longest text of 4 gives 4 + 5 + 1 = 10.
    return w + markWidth + 1;
}

TPoint TCluster::ItemPos(int item) const {
    int rows = std::max(1, Size.Y), x = 0;
    // With three rows, item 7 is in column 2, row 1, and starts after the widths of columns 0 and
    // 1.
    for (int c = 0; c < item / rows; ++c) x += ColumnWidth(c);
    return {x, item % rows};
}

int TCluster::ItemAt(TPoint local) const {
    for (int i = 0; i < static_cast<int>(Strings.size()); ++i) {
        TPoint p = ItemPos(i);
        int w = ColumnWidth(i / std::max(1, Size.Y));
        // The whole column width counts, including the blanks after a short text.
        if (local.Y == p.Y && local.X >= p.X && local.X < p.X + w) return i;
    }
    return -1;
}

void TCluster::Draw() {
    uint16_t cNorm = GetColor(0x0301), cSel = GetColor(0x0402);
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', cNorm & 0xFF, Size.X);
        // Steps through the items that share row y: with three rows, row 1 shows items 1, 4, 7 and
        // so on.
        for (int i = y; i < static_cast<int>(Strings.size()); i += std::max(1, Size.Y)) {
            TPoint p = ItemPos(i);
            uint16_t c = (i == Sel && GetState(sfFocused)) ? cSel : cNorm;
            b.MoveChar(p.X, ' ', c & 0xFF, ColumnWidth(i / Size.Y));
            b.MoveStr(p.X, Icon(), c & 0xFF);
            if (Mark(i)) b.PutChar(p.X + 2, MarkChar());
            b.MoveCStr(p.X + markWidth, Strings[i], c);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    TPoint cur = ItemPos(Sel);
    SetCursor(cur.X + 2, cur.Y);
}

void TCluster::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & sfFocused) DrawView();
}

void TCluster::MoveSel(int to) {
    int n = static_cast<int>(Strings.size());
    if (n == 0) return;
    // The remainder of a negative number is negative in C++, so n is added and reduced again: -1
    // of 4 items gives 3, and 4 gives 0.
    Sel = ((to % n) + n) % n;
    DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (Strings.empty()) return;
    if (event.What == evMouseDown) {
        int pressed = ItemAt(MakeLocal(event.Where));
        // The selection moves as soon as the button goes down, even if the release then presses
        // nothing.
        if (pressed >= 0) MoveSel(pressed);
        while (MouseEvent(event, evMouseMove)) {
        }
        // The event now holds the release position; dragging to another item cancels the press.
        if (pressed >= 0 && ItemAt(MakeLocal(event.Where)) == pressed) {
            Press(pressed);
            DrawView();
        }
        ClearEvent(event);
        return;
    }
    if (event.What != evKeyDown) return;
    const int n = static_cast<int>(Strings.size()), rows = std::max(1, Size.Y);
    if (GetState(sfFocused)) {
        switch (event.KeyCode) {
        case kbUp:
            MoveSel(Sel - 1);
            ClearEvent(event);
            return;
        case kbDown:
            MoveSel(Sel + 1);
            ClearEvent(event);
            return;
        case kbLeft:
            // Unlike Up and Down this does not wrap: without a column on that side Sel stays, but
            // the key is still consumed.
            if (Sel - rows >= 0) MoveSel(Sel - rows);
            ClearEvent(event);
            return;
        case kbRight:
            if (Sel + rows < n) MoveSel(Sel + rows);
            ClearEvent(event);
            return;
        }
        if (event.CharCode == ' ') {
            Press(Sel);
            DrawView();
            ClearEvent(event);
            return;
        }
    }
    // Without the focus, a plain letter counts only after the focused view has passed on the key;
    // earlier it may be text being typed there.
    bool plain = GetState(sfFocused) || (Owner && Owner->Phase == phPostProcess);
    for (int i = 0; i < n; ++i) {
        if (!HotKeyMatches(HotKey(Strings[i]), event.KeyCode, plain)) continue;
        // If the focus cannot be moved here, nothing is selected or pressed, yet the key is
        // consumed.
        if (Focus()) {
            Sel = i;
            Press(i);
            DrawView();
        }
        ClearEvent(event);
        return;
    }
}

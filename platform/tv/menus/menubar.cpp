// SPDX-License-Identifier: MIT
#include "platform/tv/menus/menubar.h"

// Draws the top menu line and starts menus from it by mouse, F10, Alt keys or cmMenu. HandleEvent
// clears the event that starts a menu, and Open runs the modal loop, then queues the chosen
// command. Current and Dropped hold the open state only while that loop runs. The bar owns its
// menu.
TMenuBar::TMenuBar(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu, nullptr) {
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

TMenuBar::~TMenuBar() { delete Menu; }

TRect TMenuBar::GetItemRect(const TMenuItem* item) const {
    int x = 1;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        // Each name gets a blank on both sides and separators take no room: a 4-letter first item
        // spans columns 1 to 7, and the next starts at 7. ItemsEnd and Draw rely on the same
        // widths.
        int w = p->IsLine() ? 0 : CStrLen(p->Name) + 2;
        if (p == item) return TRect(x, 0, x + w, 1);
        x += w;
    }
    return TRect();
}

int TMenuBar::ItemsEnd() const {
    int x = 1;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next)
        if (!p->IsLine()) x += CStrLen(p->Name) + 2;
    return x;
}

void TMenuBar::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', GetColor(0x0301) & 0xFF, Size.X);
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        if (p->IsLine()) continue;
        TRect r = GetItemRect(p);
        uint16_t colors = ItemColors(p, p == Current);
        b.MoveChar(r.A.X, ' ', colors & 0xFF, r.B.X - r.A.X);
        b.MoveCStr(r.A.X + 1, p->Name, colors);
    }
    WriteLine(0, 0, Size.X, 1, b);
}

void TMenuBar::Open(TMenuItem* item, bool dropped) {
    Current = item;
    Dropped = dropped;
    uint16_t command = RunModal();
    // The bar is reset and redrawn before the command is queued, so the command is handled with
    // the menu already closed. A result of 0 means nothing was chosen.
    Current = nullptr;
    Dropped = false;
    Pending.What = evNothing;
    DrawView();
    if (command != 0 && CommandEnabled(command)) {
        TEvent e = MakeCommandEvent(evCommand, command);
        PutEvent(e);
    }
}

void TMenuBar::HandleEvent(TEvent& event) {
    TMenuView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown:
        if (MouseInView(event.Where)) {
            // Copied before ClearEvent wipes the press, as is the item found under it.
            Pending = event;   // the menu's own loop tracks this press
            TMenuItem* pressed = ItemAt(MakeLocal(event.Where));
            ClearEvent(event);
            Open(pressed, true);
        }
        break;
    case evKeyDown:
        if (event.KeyCode == kbF10) {
            ClearEvent(event);
            Open(Menu ? Menu->Items : nullptr, false);
        } else if (TMenuItem* p = FindItem(GetAltChar(event.KeyCode))) {
            // Cleared even when the item is disabled, so its shortcut goes no further.
            ClearEvent(event);
            if (p->SubMenu) {
                Open(p, true);
            } else if (!p->Disabled()) {
                TEvent e = MakeCommandEvent(evCommand, p->Command);
                PutEvent(e);
            }
        }
        break;
    case evCommand:
        if (event.Command == cmMenu) {
            ClearEvent(event);
            Open(Menu ? Menu->Items : nullptr, false);
        }
        break;
    }
}

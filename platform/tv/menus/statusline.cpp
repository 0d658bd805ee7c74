// SPDX-License-Identifier: MIT
#include "platform/tv/menus/statusline.h"

// Shows the key hints that fit the current help context and turns keys and clicks into commands.
// Update compares the top view's help context with the last one, and on a change FindItems picks
// the new items before the row is redrawn. ItemAt, ItemsEnd and DrawSelect each walk the items
// with the same widths and must be changed together. Deleting the line frees the whole chain of
// definitions.
TStatusDef::~TStatusDef() {
    while (Items) {
        TStatusItem* next = Items->Next;
        delete Items;
        Items = next;
    }
    // Iterative, so that a long chain of definitions cannot exhaust the stack.
    while (Next) {
        TStatusDef* after = Next->Next;
        // Cuts the definition off first, so its own destructor does not also delete the ones held
        // in after.
        Next->Next = nullptr;
        delete Next;
        Next = after;
    }
}

TStatusItem* NewStatusKey(std::string_view text, uint16_t keyCode, uint16_t command, TStatusItem* next) {
    return new TStatusItem{next, std::string(text), keyCode, command};
}

TStatusDef* NewStatusDef(uint16_t min, uint16_t max, TStatusItem* items, TStatusDef* next) {
    return new TStatusDef(min, max, items, next);
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* defs) : TView(bounds), Defs(defs) {
    // Lets the line see keys ahead of the focused view.
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    // Needed here because Update looks for items only when the help context changes.
    FindItems();
}

TStatusLine::~TStatusLine() { delete Defs; }

TPalette& TStatusLine::GetPalette() const {
    static TPalette palette(std::string_view(cpStatusLine, sizeof(cpStatusLine) - 1));
    return palette;
}

std::string TStatusLine::Hint(uint16_t) { return {}; }

void TStatusLine::FindItems() {
    // The first range that fits wins, so a narrow range must come before a wide one that contains
    // it. No match leaves Items null and the row blank.
    TStatusDef* d = Defs;
    while (d && (HelpCtx < d->Min || HelpCtx > d->Max)) d = d->Next;
    Items = d ? d->Items : nullptr;
}

void TStatusLine::Update() {
    TView* p = TopView();
    uint16_t h = p ? p->GetHelpCtx() : uint16_t(hcNoContext);
    if (h != HelpCtx) {
        // Must be set before FindItems, which reads it.
        HelpCtx = h;
        FindItems();
        DrawView();
    }
}

// Items stand one after another from column 0, each with a blank either side.
TStatusItem* TStatusLine::ItemAt(TPoint local) {
    if (local.Y != 0) return nullptr;
    int x = 0;
    for (TStatusItem* p = Items; p; p = p->Next) {
        if (p->Text.empty()) continue;
        int w = CStrLen(p->Text) + 2;
        // An item left out of the row cannot be clicked either. Two texts of 6 columns take 0 to 7
        // and 8 to 15; on a row 15 wide the second is not drawn, and column 10 gives null.
        if (local.X >= x && local.X < x + w) return x + w <= Size.X ? p : nullptr;
        x += w;
    }
    return nullptr;
}

int TStatusLine::ItemsEnd(int width) const {
    int x = 0;
    for (TStatusItem* p = Items; p; p = p->Next) {
        if (p->Text.empty()) continue;
        const int w = CStrLen(p->Text) + 2;
        if (x + w > width) break;
        x += w;
    }
    return x;
}

void TStatusLine::DrawSelect(TStatusItem* selected) {
    TDrawBuffer b;
    uint16_t cNormal = GetColor(0x0301), cSelect = GetColor(0x0604);
    uint16_t cDisabled = GetColor(0x0202), cSelDisabled = GetColor(0x0505);
    b.MoveChar(0, ' ', cNormal & 0xFF, Size.X);
    int x = 0;
    for (TStatusItem* p = Items; p; p = p->Next) {
        if (p->Text.empty()) continue;
        int w = CStrLen(p->Text) + 2;
        if (x + w > Size.X) break;   // an item that does not fit is left out whole
        bool enabled = CommandEnabled(p->Command);
        uint16_t c = p == selected ? (enabled ? cSelect : cSelDisabled) : (enabled ? cNormal : cDisabled);
        b.MoveChar(x, ' ', c & 0xFF, w);
        b.MoveCStr(x + 1, p->Text, c);
        x += w;
    }
    std::string hint = Hint(HelpCtx);
    // Leaves room for the bar, a blank and at least one character: with x at 70 of 80 columns, the
    // hint gets 80 - 70 - 2 = 8. This also keeps the length passed to substr positive.
    if (!hint.empty() && x + 2 < Size.X) {
        b.MoveStr(x, "\xB3 ", cNormal & 0xFF);
        b.MoveStr(x + 2, std::string_view(hint).substr(0, Size.X - x - 2), cNormal & 0xFF);
    }
    WriteLine(0, 0, Size.X, 1, b);
}

void TStatusLine::Draw() { DrawSelect(nullptr); }

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        TStatusItem* chosen = nullptr;
        // Follows the pointer until the button is released, highlighting whatever item is under
        // it; sliding off the items cancels the click.
        do {
            chosen = ItemAt(MakeLocal(event.Where));
            DrawSelect(chosen);
        } while (MouseEvent(event, evMouseMove));
        chosen = ItemAt(MakeLocal(event.Where));   // where the button came up
        DrawSelect(nullptr);
        ClearEvent(event);
        // Disabled items are highlighted during the drag, but issue nothing.
        if (chosen && CommandEnabled(chosen->Command)) {
            TEvent e = MakeCommandEvent(evCommand, chosen->Command);
            PutEvent(e);
        }
        break;
    }
    case evKeyDown:
        // Goes through all items, with those that have no text or do not fit the row. A disabled
        // match is passed over, and the key goes on unchanged if no other item takes it.
        for (TStatusItem* p = Items; p; p = p->Next)
            if (p->KeyCode != kbNoKey && p->KeyCode == event.KeyCode && CommandEnabled(p->Command)) {
                // In place, so the command goes on to the view that took the key.
                event = MakeCommandEvent(evCommand, p->Command);
                return;
            }
        break;
    case evBroadcast:
        if (event.Command == cmCommandSetChanged) DrawView();
        break;
    }
}

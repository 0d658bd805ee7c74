// SPDX-License-Identifier: MIT
#include "platform/tv/menus/menuview.h"
#include "platform/tv/group.h"
#include "platform/tv/system/hotkey.h"
#include "platform/tv/menus/menubox.h"

// Runs menus as nested modal loops, one Execute for each open bar or box. Each event becomes a
// step through MouseStep or KeyStep, and Execute alone acts on that step. OpenSubMenu runs the
// next box inside the loop of the menu that opened it. A nonzero result ends every loop on the way
// out, while an event a box cannot use is left in its parent's Pending, which the parent reads
// before any new input. Current is the highlight, and Dropped tells whether moving it opens
// submenus.
TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TView(bounds), Menu(menu), ParentMenu(parentMenu) {
    // Without this the cmCommandSetChanged broadcast would not reach HandleEvent, and disabled
    // items would keep their old colours.
    EventMask |= evBroadcast;
}

TPalette& TMenuView::GetPalette() const {
    static TPalette palette(std::string_view(cpMenuView, sizeof(cpMenuView) - 1));
    return palette;
}

uint16_t TMenuView::GetHelpCtx() {
    // Goes outwards from the innermost menu, so an item without a help context takes that of the
    // entry its box was opened from.
    for (TMenuView* m = this; m; m = m->ParentMenu)
        if (m->Current && m->Current->HelpCtx != hcNoContext) return m->Current->HelpCtx;
    return HelpCtx;
}

uint16_t TMenuView::ItemColors(const TMenuItem* item, bool highlighted) const {
    bool disabled = item->Disabled();
    // The low byte is the index for plain text, the high byte the one for the hot letter: 0x0604
    // draws text with entry 4 and the letter with entry 6.
    if (highlighted) return GetColor(disabled ? 0x0505 : 0x0604);
    return GetColor(disabled ? 0x0202 : 0x0301);
}

TMenuItem* TMenuView::ItemAt(TPoint local) const {
    if (!Menu) return nullptr;
    for (TMenuItem* p = Menu->Items; p; p = p->Next)
        if (!p->IsLine() && GetItemRect(p).Contains(local)) return p;
    return nullptr;
}

TMenuItem* TMenuView::FindItem(char c) const {
    if (!Menu || c == 0) return nullptr;
    for (TMenuItem* p = Menu->Items; p; p = p->Next)
        if (!p->IsLine() && HotKey(p->Name) == UpCase(c)) return p;
    return nullptr;
}

void TMenuView::HighlightEnd(bool last) {
    // Stays null when the menu has nothing but lines, so Current may be null afterwards.
    TMenuItem* found = nullptr;
    for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next)
        if (!p->IsLine()) {
            found = p;
            if (!last) break;
        }
    Current = found;
}

void TMenuView::MoveHighlight(bool forwards) {
    if (!Current) {
        HighlightEnd(!forwards);
        return;
    }
    // The entries in order, so that moving back is as easy as moving on.
    TMenuItem* prev = nullptr;
    TMenuItem* next = nullptr;
    bool passed = false;
    TMenuItem* firstSel = nullptr;
    TMenuItem* lastSel = nullptr;
    for (TMenuItem* p = Menu->Items; p; p = p->Next) {
        if (p == Current) {
            passed = true;
            continue;
        }
        if (p->IsLine()) continue;
        if (!firstSel) firstSel = p;
        lastSel = p;
        if (!passed) prev = p;
        else if (!next) next = p;
    }
    // Wraps at both ends. With entries A, line, B, C: forwards from C there is no next, so
    // firstSel gives A; backwards from A lastSel gives C. A sole entry finds no target and keeps
    // the highlight.
    TMenuItem* target = forwards ? (next ? next : firstSel) : (prev ? prev : lastSel);
    if (target) Current = target;
}

TMenuView* TMenuView::TopMenu() {
    TMenuView* m = this;
    while (m->ParentMenu) m = m->ParentMenu;
    return m;
}

bool TMenuView::InParentChain(TPoint global, bool& onItem) const {
    for (TMenuView* m = ParentMenu; m; m = m->ParentMenu)
        if (m->MouseInView(global)) {
            // The nearest outer menu under the pointer decides; onItem is set only when the result
            // is true.
            onItem = m->ItemAt(m->MakeLocal(global)) != nullptr;
            return true;
        }
    return false;
}

bool TMenuView::OnOpeningItem(TPoint global) const {
    return ParentMenu && ParentMenu->Current &&
           ParentMenu->GetItemRect(ParentMenu->Current).Contains(ParentMenu->MakeLocal(global));
}

void TMenuView::PassUp(const TEvent& event) {
    if (ParentMenu) {
        // The parent is still inside OpenSubMenu and takes this up once this box has returned. The
        // outermost menu has no parent, so its event goes back to the program's queue.
        ParentMenu->Pending = event;
    } else {
        TEvent e = event;
        PutEvent(e);
    }
}

uint16_t TMenuView::OpenSubMenu() {
    if (!Owner || !Current || !Current->SubMenu) return 0;
    TRect r = GetItemRect(Current);
    // A bar drops the box under the entry's left edge; a box opens it at the entry's right edge,
    // on the same row. GetItemRect is in view coordinates, so Origin is added to get the owner's.
    TPoint at = Horizontal() ? TPoint{r.A.X, r.B.Y} : TPoint{r.B.X, r.A.Y};
    at += Origin;
    TMenuBox* box = new TMenuBox(TRect(at, Owner->Size), Current->SubMenu, this);
    // Zero means either that the box was closed or that it passed an event up; Pending tells the
    // caller which.
    uint16_t result = Owner->ExecView(box);
    delete box;
    return result;
}

// Modal through the owner, so the help context and the command set of an
// open menu are those of the menu.
uint16_t TMenuView::RunModal() { return Owner ? Owner->ExecView(this) : Execute(); }

TMenuView::TStep TMenuView::MouseStep(const TEvent& e) {
    // The wheel neither moves the highlight nor closes a menu, even with the pointer outside it.
    if (e.What == evMouseWheel) return stStay;
    if (MouseInView(e.Where)) {
        TMenuItem* p = ItemAt(MakeLocal(e.Where));
        if (e.What == evMouseUp) {
            if (p) {
                Current = p;
                return stChoose;
            }
            // Letting go on a blank part of the bar closes it; on a box's frame or a line the box
            // stays open.
            return Horizontal() ? stClose : stStay;
        }
        if (p) {
            Current = p;
            // Dragging across entries opens their submenus; a command
            // entry waits for the release.
            return p->SubMenu ? stChoose : stMoved;
        }
        return e.What == evMouseDown && Horizontal() ? stClose : stStay;
    }
    bool button = e.What == evMouseDown || e.What == evMouseUp;
    // The press or release that opened this box keeps it open.
    if (OnOpeningItem(e.Where)) return e.What == evMouseDown ? stPassUp : stStay;
    // Moving over an outer menu's entry switches to it; over its blank
    // parts this box stays.
    if (bool onItem = false; InParentChain(e.Where, onItem)) return button || onItem ? stPassUp : stStay;
    // A press outside all menus climbs from box to box until the outermost one answers stClose,
    // which does not put the event back.
    if (button) return ParentMenu ? stPassUp : stClose;
    return stStay;
}

TMenuView::TStep TMenuView::KeyStep(const TEvent& e, uint16_t& command) {
    const bool bar = Horizontal();
    const uint16_t k = e.KeyCode;
    const bool underBar = ParentMenu && ParentMenu->Horizontal();
    switch (k) {
    case kbEsc: return underBar ? stPassUp : stClose;   // a dropped box closes the bar too
    case kbF10: return ParentMenu ? stPassUp : stClose;
    case kbHome:
    case kbEnd: HighlightEnd(k == kbEnd); return stMoved;
    case kbEnter: return stChoose;
    case kbUp:
    case kbDown:
        if (bar) return k == kbDown ? stChoose : stStay;
        MoveHighlight(k == kbDown);
        return stMoved;
    case kbLeft:
    case kbRight:
        if (bar) {
            MoveHighlight(k == kbRight);
            return stMoved;
        }
        // Right on a submenu entry must be tested before underBar, or the key would go to the bar
        // instead of opening the submenu. A key passed up moves the bar's highlight, and as
        // Dropped is still set there, the neighbour's box opens at once.
        if (k == kbRight && Current && Current->SubMenu) return stChoose;
        // The bar's neighbouring entry; from an inner box Left goes back out.
        if (underBar) return stPassUp;
        return k == kbLeft ? stClose : stStay;
    }
    TMenuView* top = TopMenu();
    if (char alt = GetAltChar(k)) {
        // Alt-letters name the bar's entries, from any depth.
        if (TMenuItem* p = top->FindItem(alt)) {
            // Each box in turn hands the letter up until the bar itself finds the entry and opens
            // it.
            if (top != this) return stPassUp;
            Current = p;
            Dropped = bar;
            return stChoose;
        }
    } else if (TMenuItem* p = e.CharCode >= ' ' ? FindItem(e.CharCode) : nullptr) {
        Current = p;
        Dropped = bar;
        return stChoose;
    }
    // Searches from the outermost menu, so a key works whichever box is open. An Alt-letter that
    // marks no top-level entry also gets here, so Alt-X can still be an item's hot key.
    if (TMenuItem* h = FindHotKey(top->Menu, k)) {
        command = h->Command;
        return stHotKey;
    }
    return stStay;
}

uint16_t TMenuView::Execute() {
    if (!Menu) return 0;
    if (!Current) Current = Menu->Default;
    // A menu's default starts as its first item, which may be a line; the highlight then goes on
    // to the next entry.
    if (Current && Current->IsLine()) MoveHighlight(true);
    // A press that opened the menu chooses the entry to open first.
    bool openSub = Dropped && Current && Current->SubMenu && Pending.What == evNothing;
    uint16_t result = 0;
    DrawView();
    for (;;) {
        if (openSub) {
            openSub = false;
            result = OpenSubMenu();
            if (result) break;
            // Closed by the user rather than to pass an event on: stay, shut.
            if (Pending.What == evNothing) Dropped = false;
        }
        // Tested before the next read, as the resize that sets it happens inside GetEvent. Handing
        // up cmMenu makes each outer box pass it on and the bar close.
        if (OutOfRoom) {
            if (ParentMenu) PassUp(MakeCommandEvent(evCommand, cmMenu));
            break;
        }
        TEvent e;
        // An event handed back by a submenu comes before new input, or the two would be handled
        // out of order.
        if (Pending.What != evNothing) {
            e = Pending;
            Pending.What = evNothing;
        } else {
            GetEvent(e);
        }
        TMenuItem* before = Current;
        TStep step = stStay;
        if (e.What & evMouse) {
            step = MouseStep(e);
        } else if (e.What == evKeyDown) {
            // KeyStep writes to result only when it returns stHotKey, so the other steps leave it
            // 0.
            step = KeyStep(e, result);
        } else if (e.What == evCommand) {
            // An unserved help request leaves the menu open; any other
            // command closes it and runs afterwards (cmMenu only closes).
            if (e.Command == cmMenu) step = ParentMenu ? stPassUp : stClose;
            else if (e.Command != cmHelp) step = stPassUp;
        }

        if (step == stClose || step == stHotKey) break;
        if (step == stPassUp) {
            PassUp(e);
            break;
        }
        if (step == stMoved) {
            // Only a dropped menu opens boxes as the highlight moves; a bar entered with F10 just
            // highlights.
            openSub = Dropped && Current && Current->SubMenu;
        } else if (step == stChoose && Current) {
            if (Current->SubMenu) {
                if (Horizontal()) Dropped = true;
                openSub = true;
            } else if (!Current->Disabled()) {
                result = Current->Command;
                break;
            }
        }
        if (Current != before) DrawView();
    }
    // Kept in the menu tree, as the box is deleted after it closes; the next opening starts on
    // this item.
    if (Current) Menu->Default = Current;
    return result;
}

void TMenuView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evKeyDown) {
        // Answers hot keys while the menu is closed. The key is cleared once its command is
        // queued, so no other view acts on it as well.
        if (TMenuItem* p = FindHotKey(Menu, event.KeyCode)) {
            TEvent c = MakeCommandEvent(evCommand, p->Command);
            PutEvent(c);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Command == cmCommandSetChanged) {
        DrawView();   // items follow their commands' state
    }
}

/*
 * Runs a menu modally, with mouse, key and command handling all inside one loop in Execute. Each
 * event becomes a step, and the code after the branches either leaves the loop or changes the
 * highlight and perhaps opens a submenu. Submenus are nested runs of the same loop: a zero result
 * with Pending filled means the inner menu handed an event back, a zero result with Pending empty
 * means the user closed it, and a nonzero result is the chosen command on its way out through
 * every level.
 */
#include "platform/tv/menuview.h"
#include "platform/tv/group.h"
#include "platform/tv/hotkey.h"
#include "platform/tv/menubox.h"

namespace {
// What one event does to a running menu.
enum TStep { stStay, stMoved, stChoose, stClose, stPassUp };
}

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TView(bounds), Menu(menu), ParentMenu(parentMenu) {
    // Needed for the cmCommandSetChanged broadcast that HandleEvent answers with a redraw.
    EventMask |= evBroadcast;
}

TPalette& TMenuView::GetPalette() const {
    static TPalette palette(std::string_view(cpMenuView, sizeof(cpMenuView) - 1));
    return palette;
}

uint16_t TMenuView::GetHelpCtx() {
    // The search starts at the innermost menu, so an entry's own context takes precedence over
    // that of the entries leading to it.
    for (TMenuView* m = this; m; m = m->ParentMenu)
        if (m->Current && m->Current->HelpCtx != hcNoContext) return m->Current->HelpCtx;
    return HelpCtx;
}

uint16_t TMenuView::ItemColors(const TMenuItem* item, bool highlighted) const {
    bool disabled = item->Disabled();
    // The low byte indexes the text colour and the high byte the hot letter's. For 0x0604 those
    // are entries 4 and 6 of cpMenuView, which map to the owner's indices 5 and 7.
    if (highlighted) return GetColor(disabled ? 0x0505 : 0x0604);
    return GetColor(disabled ? 0x0202 : 0x0301);
}

TMenuItem* TMenuView::ItemAt(TPoint local) const {
    if (!Menu) return nullptr;
    // Lines are passed over, so a point on one counts as a blank part of the menu.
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
        // With nothing highlighted, moving forwards starts at the first entry and moving backwards
        // at the last.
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
        if (p == Current) { passed = true; continue; }
        if (p->IsLine()) continue;
        if (!firstSel) firstSel = p;
        lastSel = p;
        // Before Current is reached prev keeps being overwritten and ends as the nearest entry
        // behind it; afterwards only the first hit is kept as next. For A, B, C, D with Current on
        // C, prev ends as B and next as D.
        if (!passed) prev = p;
        else if (!next) next = p;
    }
    TMenuItem* target = forwards ? (next ? next : firstSel) : (prev ? prev : lastSel);
    if (target) Current = target;
}

TMenuView* TMenuView::TopMenu() {
    TMenuView* m = this;
    while (m->ParentMenu) m = m->ParentMenu;
    return m;
}

bool TMenuView::InParentChain(TPoint global, bool& onItem) const {
    // Starts at the parent, so this menu itself is never matched. onItem is written only when the
    // result is true.
    for (TMenuView* m = ParentMenu; m; m = m->ParentMenu)
        if (m->MouseInView(global)) {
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
        // Must happen before this menu's loop ends, as the parent looks at Pending straight after
        // OpenSubMenu returns.
        ParentMenu->Pending = event;
    } else {
        TEvent e = event;
        PutEvent(e);
    }
}

uint16_t TMenuView::OpenSubMenu() {
    if (!Owner || !Current || !Current->SubMenu) return 0;
    TRect r = GetItemRect(Current);
    // r.B lies just past the entry, so an entry at (5,0)-(11,1) on a bar with Origin (0,0) puts
    // the box's corner at (5,1), on the row below and level with the entry's left edge.
    TPoint at = Horizontal() ? TPoint{r.A.X, r.B.Y} : TPoint{r.B.X, r.A.Y};
    at += Origin;
    TMenuBox* box = new TMenuBox(TRect(at, Owner->Size), Current->SubMenu, this);
    uint16_t result = Owner->ExecView(box);
    // The box is gone after this, so whatever it hands back must already be in result or in this
    // menu's Pending.
    delete box;
    return result;
}

// Modal through the owner, so the help context and the command set of an
// open menu are those of the menu.
uint16_t TMenuView::RunModal() { return Owner ? Owner->ExecView(this) : Execute(); }

uint16_t TMenuView::Execute() {
    if (!Menu) return 0;
    // A highlight set beforehand is kept; otherwise the menu resumes at the entry remembered when
    // it last closed.
    if (!Current) Current = Menu->Default;
    if (Current && Current->IsLine()) MoveHighlight(true);
    bool openSub = Dropped && Current && Current->SubMenu;
    uint16_t result = 0;
    DrawView();
    for (;;) {
        if (openSub) {
            openSub = false;
            result = OpenSubMenu();
            // A command chosen further in ends this loop too, and so on out to the first Execute.
            if (result) break;
            // Closed by the user rather than to pass an event on: stay, shut.
            if (Pending.What == evNothing) Dropped = false;
        }
        TEvent e;
        if (Pending.What != evNothing) {
            e = Pending;
            // Taking the event out also matters to the test after OpenSubMenu, which reads a
            // non-empty Pending as a fresh hand-back.
            Pending.What = evNothing;
        } else {
            GetEvent(e);
        }
        TMenuItem* before = Current;
        TStep step = stStay;

        // evMouse is a mask over the mouse event kinds, hence the bitwise test where the other
        // branches compare for equality.
        if (e.What & evMouse) {
            if (e.What == evMouseWheel) {
                step = stStay;
            } else if (MouseInView(e.Where)) {
                TMenuItem* p = ItemAt(MakeLocal(e.Where));
                if (e.What == evMouseUp) {
                    if (p) { Current = p; step = stChoose; }
                    else if (Horizontal()) step = stClose;
                } else if (p) {
                    Current = p;
                    // Dragging across entries opens their submenus; a
                    // command entry waits for the release.
                    step = p->SubMenu ? stChoose : stMoved;
                } else if (e.What == evMouseDown && Horizontal()) {
                    step = stClose;
                }
            } else if (OnOpeningItem(e.Where)) {
                // The press or release that opened this box: keep it open.
                step = e.What == evMouseDown ? stPassUp : stStay;
            } else if (bool onItem = false; InParentChain(e.Where, onItem)) {
                // Moving over an outer menu's entry switches to it; moving
                // over its blank parts keeps this box.
                bool button = e.What == evMouseDown || e.What == evMouseUp;
                // A press or release anywhere on an outer menu goes up to it, while a plain move
                // does so only over an entry.
                step = (button || onItem) ? stPassUp : stStay;
            } else if (e.What == evMouseDown || e.What == evMouseUp) {
                // Outside all menus the press climbs level by level, and the top menu closes
                // without queueing it again.
                step = ParentMenu ? stPassUp : stClose;
            }
        } else if (e.What == evKeyDown) {
            // The order of these tests matters: Right on a submenu entry must be caught before the
            // general Left and Right branch, which would hand it to the bar. That hand-over leaves
            // the bar's Dropped set, so the bar moves its highlight and opens the neighbouring
            // submenu at once.
            bool bar = Horizontal();
            uint16_t k = e.KeyCode;
            // Esc closes one level, and a box dropped from the bar the bar too.
            if (k == kbEsc) step = ParentMenu && ParentMenu->Horizontal() ? stPassUp : stClose;
            else if (k == kbF10) step = ParentMenu ? stPassUp : stClose;
            else if (k == kbHome || k == kbEnd) { HighlightEnd(k == kbEnd); step = stMoved; }
            else if (k == kbEnter) step = stChoose;
            else if (bar && (k == kbLeft || k == kbRight)) { MoveHighlight(k == kbRight); step = stMoved; }
            else if (bar && k == kbDown) step = stChoose;
            else if (!bar && (k == kbUp || k == kbDown)) { MoveHighlight(k == kbDown); step = stMoved; }
            else if (!bar && k == kbRight && Current && Current->SubMenu) step = stChoose;
            else if (!bar && (k == kbLeft || k == kbRight)) {
                // The bar's neighbouring entry; in a box opened from a box,
                // Left goes back to that box.
                if (ParentMenu && ParentMenu->Horizontal()) step = stPassUp;
                else if (k == kbLeft) step = stClose;
            } else if (char alt = GetAltChar(k)) {
                // Alt-letters name the bar's entries, from any depth.
                TMenuView* top = TopMenu();
                // The top menu's letters are tried before hot keys, so an Alt key that is both
                // opens the bar's entry. A box below the top passes the key up and leaves the
                // choice to the top menu.
                if (TMenuItem* p = top->FindItem(alt)) {
                    if (top == this) { Current = p; Dropped = bar; step = stChoose; }
                    else step = stPassUp;
                } else if (TMenuItem* h = FindHotKey(top->Menu, k)) {
                    result = h->Command;
                    // Leaves the event loop directly, past the step handling, with the command in
                    // result.
                    break;
                }
            } else if (TMenuItem* p = e.CharCode >= ' ' ? FindItem(e.CharCode) : nullptr) {
                Current = p;
                // True on a bar only, where the submenus then keep opening as the highlight moves
                // along.
                Dropped = bar;
                step = stChoose;
            } else if (TMenuItem* h = FindHotKey(TopMenu()->Menu, k)) {
                result = h->Command;
                break;
            }
        } else if (e.What == evCommand) {
            if (e.Command == cmHelp) step = stStay;
            else if (e.Command == cmMenu) step = ParentMenu ? stPassUp : stClose;
            else step = stPassUp;
        }

        if (step == stClose) break;
        if (step == stPassUp) {
            PassUp(e);
            break;
        }
        if (step == stMoved) {
            // Moving onto an entry opens its submenu only while Dropped is set; after the user
            // closes a submenu, arrows just move the highlight.
            openSub = Dropped && Current && Current->SubMenu;
        } else if (step == stChoose && Current) {
            if (Current->SubMenu) {
                if (Horizontal()) Dropped = true;
                openSub = true;
            } else if (!Current->Disabled()) {
                // A disabled entry falls through instead, so the menu stays open with it
                // highlighted.
                result = Current->Command;
                break;
            }
        }
        if (Current != before) DrawView();
    }
    // Remembered even when the menu closes without a choice, so it reopens where the user left it.
    if (Current) Menu->Default = Current;
    return result;
}

void TMenuView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evKeyDown) {
        if (TMenuItem* p = FindHotKey(Menu, event.KeyCode)) {
            TEvent c = MakeCommandEvent(evCommand, p->Command);
            // The command is queued rather than run here, and the key is then consumed so that it
            // is not handled twice.
            PutEvent(c);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Command == cmCommandSetChanged) {
        DrawView();   // items follow their commands' state
    }
}

// SPDX-License-Identifier: MIT
#include "platform/tv/group.h"

#include <algorithm>
#include "platform/tv/drawing.h"

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable | ofBuffered;
    // The group listens to all events because each subview's own mask filters them in DoHandle.
    EventMask = 0xFFFF;
    Clip = GetExtent();
}

TGroup::~TGroup() {
    // Leave the owner first, so nothing below draws through a half-destroyed group.
    if (Owner) Owner->Delete(this);
    while (Last) {
        TView* p = First();
        if (p == Current) Current = nullptr;
        UnlinkView(this, p);
        // With no owner set, a subview that is itself a group does not call back into this one's
        // Delete.
        p->Owner = nullptr;
        delete p;
    }
}

TView* TGroup::First() const { return Last ? Last->Next : nullptr; }

TView* TGroup::At(int index) const {
    TView* p = First();
    for (int i = 0; p && i < index; ++i) p = (p == Last) ? nullptr : p->Next;
    return p;
}

int TGroup::IndexOf(const TView* p) const {
    int i = 0;
    for (TView* q = First(); q; q = (q == Last) ? nullptr : q->Next, ++i)
        if (q == p) return i;
    return -1;
}

void TGroup::Insert(TView* p) { InsertBefore(p, First()); }

void TGroup::InsertBefore(TView* p, TView* target) {
    // A view has one owner at a time, and target must belong to this group; otherwise nothing
    // changes.
    if (!p || p->Owner || (target && target->Owner != this)) return;
    // Centred, or at the top left corner when the group is too small for it,
    // so that the start of its title and text stays in view.
    if (p->Options & ofCenterX) p->Origin.X = std::max(0, (Size.X - p->Size.X) / 2);
    if (p->Options & ofCenterY) p->Origin.Y = std::max(0, (Size.Y - p->Size.Y) / 2);
    uint16_t saveState = p->State;
    // Linked while invisible, so that Show finds the view already in its place in the ring.
    p->State &= ~sfVisible;
    LinkView(this, p, target);
    if (saveState & sfVisible) p->Show();
    if (State & sfActive) p->SetState(sfActive, true);
}

void TGroup::Delete(TView* p) {
    if (!p || p->Owner != this) return;
    // Hidden while still linked, since afterwards it has no owner to repaint through.
    p->Hide();
    UnlinkView(this, p);
    p->Owner = nullptr;
    if (p == Current) SetCurrent(nullptr, normalSelect);
    if (p->State & sfExposed) p->SetState(sfExposed, false);
}

void TGroup::Draw() { DrawSubViews(First(), nullptr); }

void TGroup::DrawSubViews(TView* p, TView* bottom) {
    while (p && p != bottom) {
        if (p->State & sfVisible) {
            TRect r = p->GetBounds();
            r.Intersect(Clip);
            if (!r.Empty()) p->DrawView();
        }
        p = p->NextView();
    }
}

void TGroup::Redraw() { DrawSubViews(First(), nullptr); }

void TGroup::Lock() { ++LockFlag; }

void TGroup::Unlock() {
    // Locks nest: two Lock calls need two Unlock calls, and an Unlock without a Lock does nothing.
    if (LockFlag == 0 || --LockFlag > 0) return;
    TRect area = LockedArea;
    // Emptied before drawing, so that a lock taken during the redraw starts with an empty area.
    LockedArea = TRect();
    if (area.Empty()) return;
    TRect saved = Clip;
    Clip = area;
    Clip.Intersect(GetExtent());
    if (!Clip.Empty()) Draw();
    Clip = saved;
    UpdateScreenCursor();
}

namespace {

const uint16_t focusedEvents = evKeyboard | evCommand;
const uint16_t positionalEvents = evMouse;

void DoHandle(TGroup* g, TView* p, TEvent& event) {
    if (!p || event.What == evNothing) return;
    // A disabled view gets no mouse, key or command events, but broadcasts can still reach it.
    if ((p->State & sfDisabled) && (event.What & (positionalEvents | focusedEvents))) return;
    if (g->Phase == phPreProcess && !(p->Options & ofPreProcess)) return;
    if (g->Phase == phPostProcess && !(p->Options & ofPostProcess)) return;
    if (event.What & p->EventMask) p->HandleEvent(event);
}

}   // namespace

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What & focusedEvents) {
        Phase = phPreProcess;
        ForEach([&](TView* p) { DoHandle(this, p, event); });
        Phase = phFocused;
        DoHandle(this, Current, event);
        Phase = phPostProcess;
        ForEach([&](TView* p) { DoHandle(this, p, event); });
    } else {
        Phase = phFocused;
        if (event.What & positionalEvents)
            DoHandle(this, FirstThat([&](TView* p) { return p->ContainsMouse(event); }), event);
        else ForEach([&](TView* p) { DoHandle(this, p, event); });
    }
    Phase = phFocused;
}

uint16_t TGroup::Execute() {
    // An EndState of 0 means keep running, so a command of 0 cannot end the loop. When Valid
    // refuses the command, the loop starts over.
    do {
        EndState = 0;
        do {
            TEvent event;
            GetEvent(event);
            HandleEvent(event);
            if (event.What != evNothing) EventError(event);
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

uint16_t TGroup::ExecView(TView* p) {
    if (!p) return cmCancel;
    uint16_t saveOptions = p->Options;
    TGroup* saveOwner = p->Owner;
    TView* saveTopView = TheTopView;
    TView* saveCurrent = Current;
    TCommandSet saveCommands;
    GetCommands(saveCommands);
    TheTopView = p;
    p->Options &= ~ofSelectable;
    p->SetState(sfModal, true);
    // enterSelect leaves the old current view marked as selected during the modal run, which is
    // why leaveSelect below does not mark it again.
    SetCurrent(p, enterSelect);
    // A view that already has an owner is neither inserted nor removed here.
    if (!saveOwner) Insert(p);
    uint16_t result = p->Execute();
    if (!saveOwner) Delete(p);
    SetCurrent(saveCurrent, leaveSelect);
    p->SetState(sfModal, false);
    p->Options = saveOptions;
    TheTopView = saveTopView;
    // Undoes command changes made while the view ran.
    SetCommands(saveCommands);
    return result;
}

void TGroup::EndModal(uint16_t command) {
    if (State & sfModal) EndState = command;
    else TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
    if (Owner) Owner->EventError(event);
}

bool TGroup::Valid(uint16_t command) {
    // Releasing the focus concerns the current view alone, and only if it has ofValidate. Other
    // commands ask the subviews from the top until one refuses.
    if (command == cmReleasedFocus) {
        if (Current && (Current->Options & ofValidate)) return Current->Valid(command);
        return true;
    }
    return FirstThat([command](TView* p) { return !p->Valid(command); }) == nullptr;
}

void TGroup::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Active and dragging go to every subview, under one lock so that the group repaints once; the
    // focus goes to the current subview alone.
    if (aState & (sfActive | sfDragging)) {
        Lock();
        ForEach([&](TView* p) { p->SetState(aState, enable); });
        Unlock();
    }
    if ((aState & sfFocused) && Current) Current->SetState(sfFocused, enable);
    if (aState & sfExposed) {
        ForEach([&](TView* p) {
            if (p->State & sfVisible) p->SetState(sfExposed, enable);
        });
    }
}

uint16_t TGroup::GetHelpCtx() {
    // The current subview's context wins; the group's own is the fallback when that one has none.
    uint16_t h = Current ? Current->GetHelpCtx() : uint16_t(hcNoContext);
    return h == hcNoContext ? TView::GetHelpCtx() : h;
}

void TGroup::ChangeBounds(const TRect& bounds) {
    // Growing from 40 by 10 to 50 by 12 gives d = (10, 2), which each subview receives to work out
    // its new bounds.
    TPoint d{(bounds.B.X - bounds.A.X) - Size.X, (bounds.B.Y - bounds.A.Y) - Size.Y};
    if (d.X == 0 && d.Y == 0) {
        SetBounds(bounds);
        DrawView();
        return;
    }
    SetBounds(bounds);
    Clip = GetExtent();
    Lock();
    ForEach([&](TView* p) {
        TRect r;
        p->CalcBounds(r, d);
        p->ChangeBounds(r);
    });
    // The group itself changed size: all of it shows anew.
    LockedArea = GetExtent();
    Unlock();
}

namespace {

bool Focusable(const TView* p) {
    return (p->State & (sfVisible | sfDisabled)) == sfVisible && (p->Options & ofSelectable);
}

// Goes round the ring at most once. The result is null when there is no current view or no other
// subview can take the focus.
TView* FindNext(TGroup* g, bool forwards) {
    if (!g->Current) return nullptr;
    TView* p = g->Current;
    do {
        p = forwards ? p->Next : p->Prev();
    } while (!Focusable(p) && p != g->Current);
    return p != g->Current ? p : nullptr;
}

}   // namespace

void TGroup::SelectNext(bool forwards) {
    if (TView* p = FindNext(this, forwards)) p->Select();
}

bool TGroup::FocusNext(bool forwards) {
    TView* p = FindNext(this, forwards);
    // Having nowhere else to go counts as success.
    return p ? p->Focus() : true;
}

// The old view loses the focus before the new one gains it. Current changes only after these
// SetState calls, so during them it still names the old view.
void TGroup::SetCurrent(TView* p, TSelectMode mode) {
    if (Current == p) return;
    Lock();
    if ((State & sfFocused) && Current) Current->SetState(sfFocused, false);
    if (mode != enterSelect && Current) Current->SetState(sfSelected, false);
    if (mode != leaveSelect && p) p->SetState(sfSelected, true);
    if ((State & sfFocused) && p) p->SetState(sfFocused, true);
    Current = p;
    Unlock();
}

void TGroup::ResetCurrent() {
    SetCurrent(FirstThat([](TView* p) { return (p->State & sfVisible) && (p->Options & ofSelectable); }), normalSelect);
}

std::size_t TGroup::DataSize() {
    std::size_t n = 0;
    ForEach([&](TView* p) { n += p->DataSize(); });
    return n;
}

namespace {

// Records hold the subviews' data in insertion order, the bottom one first.
void EachRecordPart(TGroup* g, void* rec, void (TView::*exchange)(void*)) {
    if (!g->Last) return;
    char* at = static_cast<char*>(rec);
    // Reading and writing both step by DataSize, so a record fits only while the subviews, their
    // sizes and their order stay the same. With parts of 4 and 2 bytes, the second starts at
    // offset 4.
    TView* p = g->Last;
    do {
        (p->*exchange)(at);
        at += p->DataSize();
        p = p->Prev();
    } while (p != g->Last);
}

}   // namespace

void TGroup::GetData(void* rec) { EachRecordPart(this, rec, &TView::GetData); }
void TGroup::SetData(void* rec) { EachRecordPart(this, rec, &TView::SetData); }

void TGroup::Awaken() {
    ForEach([](TView* p) { p->Awaken(); });
}

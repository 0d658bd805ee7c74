// SPDX-License-Identifier: MIT
// TGroup: a view that owns subviews, draws them in Z-order, routes events
// to them (pre-process, focused, post-process phases) and runs modal loops.
#pragma once
#include "platform/tv/view.h"

enum TPhase { phFocused, phPreProcess, phPostProcess };
enum TSelectMode { normalSelect, enterSelect, leaveSelect };

class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;   // destroys every subview

    TView* Last = nullptr;   // the bottom subview; Last->Next is the top one
    TView* Current = nullptr;   // the focused (selected) subview
    TPhase Phase = phFocused;
    uint16_t EndState = 0;
    TRect Clip;

    void Insert(TView* p);   // on top
    void InsertBefore(TView* p, TView* target);
    void Delete(TView* p);   // removes without destroying
    TView* First() const;
    TView* At(int index) const;
    int IndexOf(const TView* p) const;
    // Calls action for each subview, from the top (first) one to the bottom.
    template <class F>
    void ForEach(F action) {
        TView* p = First();
        while (p) {
            TView* next = (p == Last) ? nullptr : p->Next;   // action may delete p
            action(p);
            p = next;
        }
    }
    template <class F>
    TView* FirstThat(F test) const {
        for (TView* p = First(); p; p = (p == Last) ? nullptr : p->Next)
            if (test(p)) return p;
        return nullptr;
    }

    void Draw() override;
    void Redraw();
    // Draws the subviews from p down to (not including) bottom, within Clip.
    void DrawSubViews(TView* p, TView* bottom);
    void Lock();
    void Unlock();
    void HandleEvent(TEvent& event) override;
    uint16_t Execute() override;
    uint16_t ExecView(TView* p);   // inserts p, runs it modally, removes it
    void EndModal(uint16_t command) override;
    virtual void EventError(TEvent& event);
    bool Valid(uint16_t command) override;
    void SetState(uint16_t aState, bool enable) override;
    uint16_t GetHelpCtx() override;
    void ChangeBounds(const TRect& bounds) override;
    void SelectNext(bool forwards);
    bool FocusNext(bool forwards);
    void SetCurrent(TView* p, TSelectMode mode);
    void ResetCurrent();
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(void* rec) override;
    void Awaken() override;

    // While locked, writes through the group are held back; the area they
    // covered is redrawn at the last Unlock.
    bool Locked() const { return LockFlag > 0; }
    TRect LockedArea;

protected:
    int LockFlag = 0;
};

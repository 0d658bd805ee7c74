// SPDX-License-Identifier: MIT
#include "platform/tv/dialogs/history.h"

#include <memory>
#include "platform/tv/group.h"
#include "platform/tv/dialogs/histlist.h"
#include "platform/tv/dialogs/historywindow.h"
#include "platform/tv/controls/inputline.h"
#include "platform/tv/program.h"

THistory::THistory(const TRect& bounds, TInputLine* link, uint8_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
    // Down reaches the icon in the owner's post-process phase, after the focused line has had the
    // key and left it unhandled.
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

TPalette& THistory::GetPalette() const {
    static TPalette palette(cpHistory, sizeof(cpHistory) - 1);
    return palette;
}

void THistory::Draw() {
    TDrawBuffer b;
    b.MoveCStr(0, "\xDE~\x19~\xDD", GetColor(0x0102));
    WriteLine(0, 0, Size.X, Size.Y, b);
}

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds) {
    auto* w = new THistoryWindow(bounds, HistoryId);
    w->HelpCtx = Link->HelpCtx;
    return w;
}

void THistory::RecordHistory(std::string_view text) { HistoryAdd(HistoryId, text); }

void THistory::OpenList() {
    RecordHistory(Link->Data);
    // From the line's left edge to the icon's right, seven rows down,
    // within the dialog.
    TRect r = Link->GetBounds();
    // A line at (3,2)-(30,3) with the icon ending at column 33 gives (2,1)-(34,10) before the cut.
    r.A.X -= 1;
    r.B.X = GetBounds().B.X + 1;
    r.A.Y -= 1;
    r.B.Y += 7;
    TRect inside = Owner->GetExtent();
    inside.Grow(-1, -1);
    r.Intersect(inside);
    if (r.B.X - r.A.X < 6 || r.B.Y - r.A.Y < 3) return;   // no room for a list
    THistoryWindow* w = Application ? Application->ValidView(InitHistoryWindow(r)) : nullptr;
    if (!w) return;
    // ExecView takes the window out of the owner again but does not destroy it, so it is freed
    // here on either outcome.
    std::unique_ptr<THistoryWindow> window(w);
    if (Owner->ExecView(w) == cmOK) {
        std::string text = w->GetSelection();
        if (static_cast<int>(text.size()) > Link->MaxLen) text.resize(Link->MaxLen);
        Link->Data = text;
        Link->SelectAll(true);
        Link->DrawView();
    }
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    const bool down = event.What == evKeyDown && event.KeyCode == kbDown && (Link->State & sfFocused);
    if (event.What == evMouseDown || down) {
        ClearEvent(event);
        if (Link->Focus()) OpenList();
    } else if (event.What == evBroadcast) {
        if ((event.Command == cmReleasedFocus && event.InfoPtr == Link) || event.Command == cmRecordHistory)
            RecordHistory(Link->Data);
    }
}

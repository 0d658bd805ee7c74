// SPDX-License-Identifier: MIT
#include "platform/tv/controls/label.h"
#include "platform/tv/group.h"
#include "platform/tv/system/hotkey.h"

// Draws a caption and hands the focus to the linked view on a click or hot key. The processing
// options let it see keys outside the focused view's own turn, and the broadcast mask lets it
// follow the link's focus changes, which set Light for Draw.
TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link) : TStaticText(bounds, text), Link(link) {
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

TPalette& TLabel::GetPalette() const {
    static TPalette palette(std::string_view(cpLabel, sizeof(cpLabel) - 1));
    return palette;
}

void TLabel::Draw() {
    uint16_t colors = GetColor(Light ? 0x0402 : 0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', colors & 0xFF, Size.X);
    b.MoveCStr(1, Text, colors);
    WriteLine(0, 0, Size.X, 1, b);
}

void TLabel::FocusLink(TEvent& event) {
    // The event is cleared below even when the link cannot take the focus.
    if (Link && (Link->Options & ofSelectable) && !Link->GetState(sfDisabled)) Link->Focus();
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.What == evMouseDown) {
        FocusLink(event);
    } else if (event.What == evKeyDown) {
        // The plain letter counts only in the post-process phase; earlier it would be taken from a
        // field being typed in.
        bool plain = Owner && Owner->Phase == phPostProcess;
        if (HotKeyMatches(HotKey(Text), event.KeyCode, plain)) FocusLink(event);
    } else if (event.What == evBroadcast && (event.Command == cmReceivedFocus || event.Command == cmReleasedFocus) &&
               event.InfoPtr == Link) {
        // Judged from the broadcast, so the link is never read here.
        Light = event.Command == cmReceivedFocus;
        DrawView();
    }
}

// SPDX-License-Identifier: MIT
#include "platform/tv/controls/button.h"
#include "platform/tv/group.h"
#include "platform/tv/system/hotkey.h"

namespace {
// Draws a push button with its shadow and turns clicks, keys and the cmDefault broadcast into
// calls of Press. Press issues the command, either as an event or as a broadcast. The default role
// moves between buttons by broadcasts: SetState passes focus changes to MakeDefault, and the
// bfDefault button answers them in HandleEvent.
const char shadowTop = '\xDC', shadowSide = '\xDB', shadowBottom = '\xDF';
}

TButton::TButton(const TRect& bounds, std::string_view title, uint16_t command, uint8_t flags)
    : TView(bounds), Title(title), Command(command), Flags(flags), AmDefault((flags & bfDefault) != 0) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    // This covers the state at creation; later changes arrive as cmCommandSetChanged.
    if (!CommandEnabled(command)) State |= sfDisabled;
}

TPalette& TButton::GetPalette() const {
    static TPalette palette(std::string_view(cpButton, sizeof(cpButton) - 1));
    return palette;
}

void TButton::Draw() { DrawState(false); }

// Pressed, the face moves onto its shadow: one column right, one row down.
void TButton::DrawState(bool down) {
    uint16_t face;
    // The first match wins, so a disabled button looks disabled even when it is selected or the
    // default. The high byte of each pair colours the hot letter.
    if (GetState(sfDisabled)) face = GetColor(0x0404);
    else if (GetState(sfSelected) && GetState(sfActive)) face = GetColor(0x0503);
    else if (AmDefault) face = GetColor(0x0502);
    else face = GetColor(0x0501);
    uint8_t shadow = GetColor(8) & 0xFF;
    const int faceW = Size.X - 1, faceH = Size.Y - 1;
    const int left = down ? 1 : 0, top = down ? 1 : 0;
    // The middle row of the face: a view two rows high has faceH 1, so the title is on row 0, or
    // row 1 when pressed.
    const int titleRow = top + (faceH - 1) / 2;
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', shadow, Size.X);
        if (y >= top && y < top + faceH) {
            b.MoveChar(left, ' ', face & 0xFF, faceW);
            if (y == titleRow) {
                int l = CStrLen(Title);
                // CStrLen leaves out the hot letter's tildes, so they do not shift the centring:
                // "~O~K" on a face of 9 starts at (9 - 2) / 2 = 3.
                int x = (Flags & bfLeftJust) ? 1 : (faceW - l) / 2;
                if (x < 0) x = 0;
                b.MoveCStr(left + x, Title, face);
            }
        }
        // A pressed face covers the right column and the bottom row, so the shadow is drawn only
        // when up.
        if (!down) {
            if (y == 0) b.PutChar(faceW, shadowTop);
            else if (y < faceH) b.PutChar(faceW, shadowSide);
            else b.MoveChar(1, shadowBottom, shadow, faceW);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TButton::Press() {
    if (Flags & bfBroadcast) {
        Message(Owner, evBroadcast, Command, this);
    } else {
        TEvent e = MakeCommandEvent(evCommand, Command, this);
        PutEvent(e);
    }
}

void TButton::MakeDefault(bool enable) {
    // The bfDefault button sends nothing itself; it gives up and regains the role by listening to
    // the others.
    if (Flags & bfDefault) return;
    Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

void TButton::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive)) DrawView();
    if (aState & sfFocused) MakeDefault(enable);
}

void TButton::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);   // a click focuses the button first
    if (event.What == evMouseDown) {
        // A disabled button still consumes the click.
        if (GetState(sfDisabled)) {
            ClearEvent(event);
            return;
        }
        // Only the face counts as the button.
        TRect face(0, 0, Size.X - 1, Size.Y - 1);
        bool down = false;
        do {
            bool in = face.Contains(MakeLocal(event.Where));
            // Redraws only when the mouse crosses the edge of the face, not on every move.
            if (in != down) DrawState(down = in);
        } while (MouseEvent(event, evMouseMove));
        // The event now holds the release position, which may differ from the last move; releasing
        // outside cancels the press.
        down = face.Contains(MakeLocal(event.Where));
        DrawState(false);
        ClearEvent(event);
        if (down) Press();
        return;
    }
    switch (event.What) {
    case evKeyDown: {
        if (GetState(sfDisabled)) break;
        // In the post-process phase the focused view has already passed on the key, so the plain
        // letter may count.
        bool plain = Owner && Owner->Phase == phPostProcess;
        bool space = GetState(sfFocused) && event.CharCode == ' ';
        if (HotKeyMatches(HotKey(Title), event.KeyCode, plain) || space) {
            Press();
            ClearEvent(event);
        }
        break;
    }
    case evBroadcast:
        switch (event.Command) {
        case cmDefault:
            if (AmDefault && !GetState(sfDisabled)) {
                Press();
                // Clearing the broadcast keeps a second button from answering it.
                ClearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (Flags & bfDefault) {
                AmDefault = event.Command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged:
            // Equal values mean the two are out of step: the command is enabled while the button
            // is disabled, or the reverse.
            if (CommandEnabled(Command) == GetState(sfDisabled)) {
                SetState(sfDisabled, !CommandEnabled(Command));
                DrawView();
            }
            break;
        }
        break;
    }
}

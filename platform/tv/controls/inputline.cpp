// SPDX-License-Identifier: MIT
#include "platform/tv/controls/inputline.h"
#include <algorithm>
#include <cstring>
#include "platform/text/cp437.h"
#include "platform/text/unicode.h"

// Edits one line of UTF-8 held in Data, where the cursor, the first shown character and the
// selection are all byte offsets. Columns turns a byte range into display columns, and NextPos and
// PrevPos step by whole characters, so drawing, scrolling and mouse hits share one measure. Code
// that moves the cursor or changes Data must call AdjustFirst and then DrawView; EditKey leaves
// both to HandleEvent. The limit is clamped to 0..255 because GetData stores the length in one
// byte.
TInputLine::TInputLine(const TRect& bounds, int maxLen) : TView(bounds), MaxLen(std::clamp(maxLen, 0, 255)) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

TPalette& TInputLine::GetPalette() const {
    static TPalette palette(std::string_view(cpInputLine, sizeof(cpInputLine) - 1));
    return palette;
}

// A negative delta asks whether text is hidden on the left, any other whether the rest from
// FirstPos is wider than the inner area. Draw uses the answers for the arrows.
bool TInputLine::CanScroll(int delta) const { return delta < 0 ? FirstPos > 0 : Columns(FirstPos, Len()) > Inner(); }

// The display columns of Data's bytes from..to-1.
int TInputLine::Columns(int from, int to) const {
    return from < to ? utext::Columns(std::string_view(Data).substr(from, to - from)) : 0;
}

int TInputLine::NextPos(int pos) const { return pos < Len() ? static_cast<int>(utext::NextCluster(Data, pos)) : Len(); }

// Walks forward from the start, since NextPos gives only the following boundary. With characters
// starting at 0, 1 and 3, PrevPos(3) stops with prev at 1; PrevPos(0) is 0.
int TInputLine::PrevPos(int pos) const {
    int prev = 0;
    for (int p = 0; p < pos; p = NextPos(p)) prev = p;
    return prev;
}

// The character that stands in view column column (from 0), or the end.
int TInputLine::PosAtColumn(int column) const {
    int pos = FirstPos;
    // col is the right edge of the character at pos, so both halves of a two-column character give
    // its own start: for column 1, col becomes 2 and the loop stops before pos moves on.
    for (int col = 0; pos < Len(); pos = NextPos(pos)) {
        col += Columns(pos, NextPos(pos));
        if (col > column) break;
    }
    return pos;
}

void TInputLine::AdjustFirst() {
    // Erasing or replacing text can leave either offset past the end, so both are brought back
    // before anything is measured from them.
    CurPos = std::clamp(CurPos, 0, Len());
    FirstPos = std::clamp(FirstPos, 0, Len());
    // No room left empty at the end while text is out of view on the left,
    // and the cursor always in view.
    while (FirstPos > 0 && Columns(PrevPos(FirstPos), Len()) <= Inner()) FirstPos = PrevPos(FirstPos);
    // A cursor left of the view becomes its first character; one too far right drops leading
    // characters until it fits. The loop ends even with no inner room, as the range is empty once
    // FirstPos reaches CurPos.
    if (CurPos < FirstPos) FirstPos = CurPos;
    while (Columns(FirstPos, CurPos) > Inner()) FirstPos = NextPos(FirstPos);
}

void TInputLine::Draw() {
    uint8_t color = GetColor(GetState(sfFocused) ? 2 : 1) & 0xFF;
    uint8_t arrows = GetColor(4) & 0xFF;
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    if (FirstPos < Len()) b.MoveUtf8(1, std::string_view(Data).substr(FirstPos), color, 0, Inner());
    if (CanScroll(1)) b.MoveChar(Size.X - 1, '\x10', arrows, 1);
    if (CanScroll(-1)) b.MoveChar(0, '\x11', arrows, 1);
    if (GetState(sfSelected)) {
        uint8_t selected = GetColor(3) & 0xFF;
        // Columns gives 0 for a reversed range, so a selection that starts left of the view is
        // marked from its first column. With one-column characters, FirstPos 5 and a selection
        // 2..8, l is 0 and r is 3.
        const int l = Columns(FirstPos, SelStart), r = std::min(Inner(), Columns(FirstPos, SelEnd));
        for (int i = l; i < r; ++i) b.PutAttribute(i + 1, selected);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    SetCursor(Columns(FirstPos, CurPos) + 1, 0);
}

void TInputLine::SelectAll(bool enable) {
    SelStart = 0;
    SelEnd = enable ? Len() : 0;
    CurPos = SelEnd;
    FirstPos = 0;
    AdjustFirst();
    DrawView();
}

void TInputLine::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Losing the selected state, or the active state while selected, also drops the selection and
    // puts the cursor at the start.
    if (aState == sfSelected || (aState == sfActive && GetState(sfSelected))) SelectAll(enable);
    else if (aState & sfFocused) DrawView();
}

std::size_t TInputLine::DataSize() { return static_cast<std::size_t>(MaxLen) + 1; }

// rec must have room for DataSize() bytes. Data must not exceed MaxLen, as EditKey and SetData
// ensure, or the count for memset would wrap around.
void TInputLine::GetData(void* rec) {
    auto* r = static_cast<uint8_t*>(rec);
    r[0] = static_cast<uint8_t>(Len());
    std::memcpy(r + 1, Data.data(), Data.size());
    std::memset(r + 1 + Data.size(), 0, static_cast<std::size_t>(MaxLen) - Data.size());
}

void TInputLine::SetData(void* rec) {
    const auto* r = static_cast<const uint8_t*>(rec);
    Data.assign(reinterpret_cast<const char*>(r + 1), std::min<int>(r[0], MaxLen));
    // The old offsets mean nothing in the new text; SelectAll resets all of them and redraws.
    SelectAll(GetState(sfSelected));
}

// Returns false when nothing is selected, which lets Backspace and Del fall back to a single
// character. FirstPos is not adjusted here.
bool TInputLine::DeleteSelect() {
    if (SelStart >= SelEnd) return false;
    Data.erase(SelStart, SelEnd - SelStart);
    CurPos = SelStart;
    SelStart = SelEnd = 0;
    return true;
}

// Applies an editing key; false when the key is not one.
bool TInputLine::EditKey(const TEvent& event) {
    bool overwrite = GetState(sfCursorIns);
    switch (event.KeyCode) {
    case kbLeft: CurPos = PrevPos(CurPos); break;
    case kbRight: CurPos = NextPos(CurPos); break;
    case kbHome: CurPos = 0; break;
    case kbEnd: CurPos = Len(); break;
    case kbBack:
        if (!DeleteSelect() && CurPos > 0) {
            const int from = PrevPos(CurPos);
            Data.erase(from, CurPos - from);
            CurPos = from;
        }
        break;
    case kbDel:
        if (!DeleteSelect() && CurPos < Len()) Data.erase(CurPos, NextPos(CurPos) - CurPos);
        break;
    case kbIns: SetState(sfCursorIns, !overwrite); break;
    default: {
        const char32_t c = TypedChar(event);
        // Leaves before anything changes, so an unhandled key keeps the selection and its event
        // stays uncleared.
        if (c < ' ' || event.KeyCode == kbCtrlBack) return false;
        std::string typed;
        AppendUtf8(typed, c);
        // Comes before the length test, so the bytes of the selection count as room for the new
        // character.
        DeleteSelect();
        // At the end of the text this is 0, so overwriting appends there. Elsewhere the sizes may
        // differ: in a full field a two-byte character cannot replace a one-byte one.
        const int replaced = overwrite ? NextPos(CurPos) - CurPos : 0;
        if (Len() - replaced + static_cast<int>(typed.size()) <= MaxLen) {
            Data.replace(CurPos, replaced, typed);
            CurPos += static_cast<int>(typed.size());
        }
        break;
    }
    }
    SelStart = SelEnd = 0;
    return true;
}

void TInputLine::TrackMouse(TEvent& event) {
    if (event.Double()) {
        SelectAll(true);
        return;
    }
    // Text starts at view column 1; column 0 belongs to the left arrow and maps to the first shown
    // character.
    auto posAt = [&](int x) { return x < 1 ? FirstPos : PosAtColumn(x - 1); };
    const int anchor = posAt(MakeLocal(event.Where).X);
    CurPos = anchor;
    do {
        int x = MakeLocal(event.Where).X;
        // Held past an end, the text scrolls under the pointer.
        if (event.What != evMouseDown && x < 1) CurPos = PrevPos(CurPos);
        else if (event.What != evMouseDown && x >= Size.X - 1) CurPos = NextPos(CurPos);
        else CurPos = posAt(x);
        // The anchor stays where the button went down, so a drag to the left works too: anchor 5
        // and cursor 2 select 2..5.
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
        AdjustFirst();
        DrawView();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!GetState(sfSelected)) return;
    if (event.What == evMouseDown) {
        TrackMouse(event);
        ClearEvent(event);
    } else if (event.What == evKeyDown && EditKey(event)) {
        AdjustFirst();
        DrawView();
        ClearEvent(event);
    }
}

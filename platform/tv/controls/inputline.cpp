/*
 * Keeps one text with a cursor, a scroll offset and a selection, all as character indexes into
 * Data. EditKey and TrackMouse change them, AdjustFirst brings cursor and offset back into range,
 * and Draw shows the result. A key must be followed by AdjustFirst before drawing, as EditKey may
 * leave CurPos one outside the text.
 */
#include "platform/tv/controls/inputline.h"
#include <algorithm>
#include <cstring>

// The limit of 255 lets GetData store the length in one byte.
TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::clamp(maxLen, 0, 255)) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

TPalette& TInputLine::GetPalette() const {
    static TPalette palette(std::string_view(cpInputLine, sizeof(cpInputLine) - 1));
    return palette;
}

bool TInputLine::CanScroll(int delta) const {
    return delta < 0 ? FirstPos > 0 : Len() - FirstPos > Inner();
}

// CurPos is clamped first, since the offset's range is built from it. The second step closes blank
// space left by a deletion, the third keeps the cursor in view: with 20 characters, 8 columns and
// CurPos 15, an offset of 0 becomes 7.
void TInputLine::AdjustFirst() {
    CurPos = std::clamp(CurPos, 0, Len());
    FirstPos = std::min(FirstPos, std::max(0, Len() - Inner()));
    FirstPos = std::clamp(FirstPos, std::max(0, CurPos - Inner()), CurPos);
}

void TInputLine::Draw() {
    uint8_t color = GetColor(GetState(sfFocused) ? 2 : 1) & 0xFF;
    uint8_t arrows = GetColor(4) & 0xFF;
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    if (FirstPos < Len()) b.MoveStr(1, std::string_view(Data).substr(FirstPos, Inner()), color);
    if (CanScroll(1)) b.MoveChar(Size.X - 1, '\x10', arrows, 1);
    if (CanScroll(-1)) b.MoveChar(0, '\x11', arrows, 1);
    if (GetState(sfSelected)) {
        uint8_t selected = GetColor(3) & 0xFF;
        int l = std::max(0, SelStart - FirstPos), r = std::min(Inner(), SelEnd - FirstPos);
        for (int i = l; i < r; ++i) b.PutAttribute(i + 1, selected);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    SetCursor(CurPos - FirstPos + 1, 0);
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
    if (aState == sfSelected || (aState == sfActive && GetState(sfSelected))) SelectAll(enable);
    else if (aState & sfFocused) DrawView();
}

std::size_t TInputLine::DataSize() { return static_cast<std::size_t>(MaxLen) + 1; }

// Data must be no longer than MaxLen, a rule SetData and EditKey keep, because the zero fill's
// size is the difference. "abc" with MaxLen 5 gives 3, a, b, c, 0, 0.
void TInputLine::GetData(void* rec) {
    auto* r = static_cast<uint8_t*>(rec);
    r[0] = static_cast<uint8_t>(Len());
    std::memcpy(r + 1, Data.data(), Data.size());
    std::memset(r + 1 + Data.size(), 0, static_cast<std::size_t>(MaxLen) - Data.size());
}

void TInputLine::SetData(void* rec) {
    const auto* r = static_cast<const uint8_t*>(rec);
    Data.assign(reinterpret_cast<const char*>(r + 1), std::min<int>(r[0], MaxLen));
    SelectAll(GetState(sfSelected));
}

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
    case kbLeft: --CurPos; break;
    case kbRight: ++CurPos; break;
    case kbHome: CurPos = 0; break;
    case kbEnd: CurPos = Len(); break;
    case kbBack:
        // When a selection was deleted, the key removes no further character.
        if (!DeleteSelect() && CurPos > 0) Data.erase(--CurPos, 1);
        break;
    case kbDel:
        if (!DeleteSelect() && CurPos < Len()) Data.erase(CurPos, 1);
        break;
    case kbIns:
        SetState(sfCursorIns, !overwrite);
        break;
    default: {
        // Unsigned, so that code page characters from 80h up are not taken for control codes.
        auto c = static_cast<uint8_t>(event.CharCode);
        if (c < ' ' || event.KeyCode == kbCtrlBack) return false;
        // Deleting the selection first makes room in a full field.
        DeleteSelect();
        if (overwrite && CurPos < Len()) Data[CurPos++] = static_cast<char>(c);
        else if (Len() < MaxLen) Data.insert(Data.begin() + CurPos++, static_cast<char>(c));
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
    // Text starts in column 1: a click at column 4 with FirstPos 7 gives index 10.
    auto posAt = [&](int x) { return std::clamp(x - 1 + FirstPos, 0, Len()); };
    const int anchor = posAt(MakeLocal(event.Where).X);
    CurPos = anchor;
    do {
        int x = MakeLocal(event.Where).X;
        // Held past an end, the text scrolls under the pointer.
        if (event.What != evMouseDown && x < 1) CurPos = std::max(0, CurPos - 1);
        else if (event.What != evMouseDown && x >= Size.X - 1) CurPos = std::min(Len(), CurPos + 1);
        else CurPos = posAt(x);
        // The anchor stays where the press was, so dragging left of it swaps the ends.
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
        AdjustFirst();
        DrawView();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TInputLine::HandleEvent(TEvent& event) {
    // The base handler comes first so that a click can select the field before the test.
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

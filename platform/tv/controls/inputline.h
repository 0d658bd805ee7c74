// SPDX-License-Identifier: MIT
// TInputLine: a one-row text field of UTF-8 text, at most MaxLen bytes
// (MaxLen 0 to 255), edited by characters: a cursor move, Backspace and Del
// take a whole character with its marks, and the view scrolls by display
// columns. Keys while selected: Left, Right, Home, End, Backspace, Del, Ins
// (insert / overwrite; overwrite shows the block cursor) and typed
// characters in any script; a character that would make the text longer
// than MaxLen bytes is ignored. Arrows at the ends show that the text runs
// on past the view. Gaining the focus selects the whole text, so typing
// replaces it; a click places the cursor, a drag selects, a double click
// selects all. Data exchange: a length byte followed by MaxLen bytes (the
// layout of TString<MaxLen>); GetData zeroes the bytes after the text, and
// SetData takes at most MaxLen bytes whatever the length byte says.
#pragma once
#include <string>
#include "platform/tv/view.h"

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int maxLen);

    std::string Data;
    int MaxLen;
    // Byte offsets into Data, each at a character's start.
    int CurPos = 0;
    int FirstPos = 0;   // the first character shown
    int SelStart = 0;
    int SelEnd = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    TPalette& GetPalette() const override;
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(void* rec) override;
    void SelectAll(bool enable);

private:
    int Len() const { return static_cast<int>(Data.size()); }
    int Inner() const { return Size.X > 2 ? Size.X - 2 : 0; }
    bool CanScroll(int delta) const;
    int Columns(int from, int to) const;
    int NextPos(int pos) const;
    int PrevPos(int pos) const;
    int PosAtColumn(int column) const;
    void AdjustFirst();
    bool DeleteSelect();
    bool EditKey(const TEvent& event);
    void TrackMouse(TEvent& event);
};

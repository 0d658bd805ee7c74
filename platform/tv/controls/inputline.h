// TInputLine: a one-row text field of at most MaxLen characters of code
// page 437 (MaxLen 0 to 255). Keys while selected: Left, Right, Home, End,
// Backspace, Del, Ins (insert / overwrite; overwrite shows the block
// cursor) and typed characters; a character that would make the text longer
// than MaxLen is ignored. Arrows at the ends show that the text runs on past
// the view. Gaining the focus selects the whole text, so typing replaces it;
// a click places the cursor, a drag selects, a double click selects all.
// Data exchange: a length byte followed by MaxLen character bytes (the
// layout of TString<MaxLen>); GetData zeroes the bytes after the text, and
// SetData takes at most MaxLen characters whatever the length byte says.
#pragma once
#include <string>
#include "platform/tv/view.h"

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int maxLen);

    std::string Data;
    int MaxLen;
    int CurPos = 0;
    int FirstPos = 0;    // the first character shown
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
    void AdjustFirst();
    bool DeleteSelect();
    bool EditKey(const TEvent& event);
    void TrackMouse(TEvent& event);
};

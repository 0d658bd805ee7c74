// SPDX-License-Identifier: MIT
#include "platform/tv/colors/colordisplay.h"

// Fills the whole view with its repeated text in one raw attribute, and repaints when a cmColorSet
// broadcast brings another.
TColorDisplay::TColorDisplay(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {
    EventMask |= evBroadcast;
}

void TColorDisplay::Draw() {
    // Set cell by cell: the buffer's forms take attribute 0 as "keep".
    TDrawBuffer b;
    // An empty text gives blanks and avoids a modulo by 0. With "Text " (n = 5), column 7 shows
    // Text[2], 'x'.
    const std::size_t n = Text.size();
    for (int x = 0; x < Size.X && x < maxViewWidth; ++x)
        b.Data[x] = TScreenCell{static_cast<uint8_t>(n ? Text[x % n] : ' '), Color};
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TColorDisplay::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmColorSet) {
        Color = *static_cast<const uint8_t*>(event.InfoPtr);
        DrawView();
    }
}

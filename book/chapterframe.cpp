// SPDX-License-Identifier: MIT
#include "book/chapterframe.h"

#include "book/chapterviewer.h"
#include "platform/tv/system/drawbuf.h"

void TChapterFrame::Draw() {
    TFrame::Draw();
    if (!Viewer || Size.Y < 2) return;
    const std::string text = Viewer->PlaceText();
    // Left of the two cells of the resize corner, and clear of the left one.
    const int x = Size.X - 2 - static_cast<int>(text.size());
    if (x < 1) return;
    TDrawBuffer b;
    b.MoveStr(0, text, static_cast<uint8_t>(LineColor()));
    WriteLine(x, Size.Y - 1, static_cast<int>(text.size()), 1, b);
}

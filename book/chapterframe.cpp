#include "book/chapterframe.h"

#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "platform/tv/system/drawbuf.h"

void TChapterFrame::Draw() {
    TFrame::Draw();
    auto* window = dynamic_cast<TChapterWindow*>(Owner);
    if (!window || !window->Viewer || Size.Y < 2) return;
    const std::string text = window->Viewer->PlaceText();
    // Left of the two cells of the resize corner, and clear of the left one.
    const int x = Size.X - 2 - static_cast<int>(text.size());
    if (x < 1) return;
    TDrawBuffer b;
    b.MoveStr(0, text, static_cast<uint8_t>(LineColor()));
    WriteLine(x, Size.Y - 1, static_cast<int>(text.size()), 1, b);
}

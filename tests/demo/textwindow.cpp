// SPDX-License-Identifier: MIT
#include "tests/demo/textwindow.h"

#include "platform/tv/windows/scrollbar.h"
#include "tests/demo/textscroller.h"

// Builds a window whose inside, one cell in from each edge, is a text scroller tied to a vertical
// bar and no horizontal one.
TTextWindow::TTextWindow(const TRect& bounds, const std::string& title, int number, std::vector<std::string> lines)
    : TWindow(bounds, title, number) {
    TScrollBar* vbar = StandardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = GetExtent();
    r.Grow(-1, -1);
    Insert(new TTextScroller(r, nullptr, vbar, std::move(lines)));
}

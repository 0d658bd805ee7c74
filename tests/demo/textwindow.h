// SPDX-License-Identifier: MIT
// TTextWindow: a window with a vertical scroll bar over a TTextScroller of
// the lines it is given.
#pragma once
#include <string>
#include <vector>
#include "platform/tv/windows/window.h"

class TTextWindow : public TWindow {
public:
    TTextWindow(const TRect& bounds, const std::string& title, int number, std::vector<std::string> lines);
};

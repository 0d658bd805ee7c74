// SPDX-License-Identifier: MIT
// TTextScroller: lines of code page 437 text in a scroller, one per row,
// shown from the scroller's Delta.
#pragma once
#include <string>
#include <vector>
#include "platform/tv/windows/scroller.h"

class TTextScroller : public TScroller {
public:
    TTextScroller(const TRect& bounds, TScrollBar* hbar, TScrollBar* vbar, std::vector<std::string> lines);
    void Draw() override;

private:
    std::vector<std::string> Lines;
};

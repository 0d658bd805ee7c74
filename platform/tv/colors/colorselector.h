// SPDX-License-Identifier: MIT
// TColorSelector: a grid of colour cells, four to a row, three columns
// wide each: the 16 foreground colours or the 8 background colours. The
// chosen colour's cell carries a marker in its middle. Arrows move the
// choice while it has the focus (Left and Right by one, Up and Down by a
// row, wrapping), and a click or a drag chooses the cell under the mouse.
// Every choice is broadcast to the owner (cmColorForegroundChanged or
// cmColorBackgroundChanged, InfoPtr to the colour); a cmColorSet broadcast
// (InfoPtr to an attribute byte) sets the choice from that attribute.
#pragma once
#include <cstdint>
#include "platform/tv/view.h"

class TColorSelector : public TView {
public:
    enum TColorSel { csBackground, csForeground };

    TColorSelector(const TRect& bounds, TColorSel selType);

    TColorSel SelType;
    uint8_t Color = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette& GetPalette() const override;
    int Count() const { return SelType == csForeground ? 16 : 8; }

    static constexpr int cellWidth = 3, cellsPerRow = 4;
    static constexpr char marker = '\x08';

private:
    void Choose(int color);   // marks, redraws and broadcasts
    int ColorAt(TPoint local) const;   // -1 outside the cells
};

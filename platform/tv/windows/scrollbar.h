// SPDX-License-Identifier: MIT
// TScrollBar: a value between Min and Max shown as a thumb between two
// arrows. The arrows step by ArStep, the page areas by PgStep, the thumb can
// be dragged, and the wheel steps three arrow steps a notch. With
// sbHandleKeyboard (StandardScrollBar) it takes the arrow and page keys of
// its window after the focused view: Up/Down, PgUp/PgDn, Ctrl-PgUp/Ctrl-PgDn
// for a vertical bar; Left/Right, Ctrl-Left/Ctrl-Right, Home/End for a
// horizontal one. Every change of Value is broadcast to the owner as
// cmScrollBarChanged with the bar as InfoPtr.
#pragma once
#include "platform/tv/view.h"

enum : uint16_t { sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002 };

// Parts of a bar under the mouse.
enum : int {
    sbLeftArrow = 0,
    sbRightArrow = 1,
    sbPageLeft = 2,
    sbPageRight = 3,
    sbUpArrow = 4,
    sbDownArrow = 5,
    sbPageUp = 6,
    sbPageDown = 7,
    sbIndicator = 8,
};

// Arrow steps per wheel notch.
const int wheelSteps = 3;

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);   // vertical when one column wide

    int Value = 0, Min = 0, Max = 0;
    int PgStep = 1, ArStep = 1;

    void Draw() override;
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual void ScrollDraw();
    virtual int ScrollStep(int part);
    void SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void SetRange(int aMin, int aMax);
    void SetStep(int aPgStep, int aArStep);
    void SetValue(int aValue);

private:
    const char* Chars;   // arrow, arrow, page, thumb, empty
    void DrawPos(int pos);
    int GetPos() const;
    int GetSize() const;
    int PartAt(TPoint local) const;
    bool Vertical() const { return Size.X == 1; }
};

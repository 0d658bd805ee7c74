// SPDX-License-Identifier: MIT
// TButton: a push button with a shadow. The face is one row and one column
// smaller than the view; the right column and the bottom row carry the
// shadow. A press (Space while focused; the Alt-letter of its hot letter;
// the plain letter when no focused view took the key; a click released on
// the button; Enter through the dialog while it is the default) issues its
// command as an evCommand event, or as a broadcast to its owner with
// bfBroadcast. While its command is disabled it is drawn disabled and does
// not press.
//
// The default button: the one made with bfDefault answers cmDefault (the
// dialog's Enter). While another button has the focus, that one is the
// default instead, and the bfDefault button gets the role back when it loses
// the focus (cmGrabDefault / cmReleaseDefault broadcasts).
#pragma once
#include <string>
#include <string_view>
#include "platform/tv/view.h"

enum : uint8_t { bfNormal = 0, bfDefault = 1, bfLeftJust = 2, bfBroadcast = 4 };

class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string_view title, uint16_t command, uint8_t flags);

    std::string Title;
    uint16_t Command;
    uint8_t Flags;
    bool AmDefault;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    TPalette& GetPalette() const override;
    virtual void Press();

private:
    void DrawState(bool down);
    void MakeDefault(bool enable);
};

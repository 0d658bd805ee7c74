// SPDX-License-Identifier: MIT
// TLabel: the caption of another view in a dialog (its link). A click on the
// label, its Alt-letter, or its plain hot letter when no focused view took
// the key, focuses the link. The label is drawn highlighted while the link
// has the focus. The link belongs to the same dialog and must live as long
// as the label receives events.
#pragma once
#include "platform/tv/controls/statictext.h"

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);

    TView* Link;
    bool Light = false;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette& GetPalette() const override;

private:
    void FocusLink(TEvent& event);
};

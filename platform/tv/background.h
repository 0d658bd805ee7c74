// SPDX-License-Identifier: MIT
// TBackground: the desktop's pattern, filling its whole extent.
#pragma once
#include "platform/tv/view.h"

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char pattern);

    char Pattern;

    void Draw() override;
    TPalette& GetPalette() const override;
};

// SPDX-License-Identifier: MIT
// TStaticText: text drawn in a dialog's static-text colour. Character 13
// ends a line; a line that begins with character 3 is centred (the wrapped
// rows of that line too); a line wider than the view wraps at the last blank
// that fits (a word longer than the row is cut at the row's end), and the
// blanks at a wrap are dropped. Rows past the text are blank; text past the
// last row is not shown. A text marked as UTF-8 (Utf8Str) wraps and centres
// by display columns and never cuts a character.
#pragma once
#include <string>
#include <string_view>
#include "platform/tv/view.h"

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string_view text);

    std::string Text;

    void Draw() override;
    TPalette& GetPalette() const override;
};

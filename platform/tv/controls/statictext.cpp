// SPDX-License-Identifier: MIT
#include "platform/tv/controls/statictext.h"

#include "platform/text/unicode.h"

// Lays the text out afresh on each Draw, one row at a time, and keeps no wrapped copy. Between
// rows, p holds where the next one starts, lineStart whether it begins a new line, and center
// carries over the wrapped rows of a line. Both encodings share the loop; only measuring, fitting
// and the final move differ.
TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

TPalette& TStaticText::GetPalette() const {
    static TPalette palette(std::string_view(cpStaticText, sizeof(cpStaticText) - 1));
    return palette;
}

void TStaticText::Draw() {
    const uint8_t color = GetColor(1) & 0xFF;
    // Code page 437 text counts a column a byte; UTF-8 text by its characters.
    const bool utf8 = IsUtf8Str(Text);
    const std::string_view s = Utf8Body(Text);
    auto columns = [&](std::string_view t) { return utf8 ? static_cast<std::size_t>(utext::Columns(t)) : t.size(); };
    const std::size_t width = Size.X > 0 ? static_cast<std::size_t>(Size.X) : 0;
    std::size_t p = 0;
    bool lineStart = true, center = false;
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', color, Size.X);
        if (p < s.size() && width > 0) {
            if (lineStart) {
                center = s[p] == 3;
                if (center) ++p;
            }
            std::size_t end = s.find('\r', p);
            if (end == std::string_view::npos) end = s.size();
            std::size_t next;   // where the following row starts
            lineStart = columns(s.substr(p, end - p)) <= width;
            if (lineStart) {
                next = end < s.size() ? end + 1 : end;
            } else {
                // Break at the last blank that leaves the row within the width.
                std::size_t fit = p + (utf8 ? utext::FitColumns(s.substr(p), static_cast<int>(width)) : width);
                // Takes at least one character, as p would otherwise never advance and the text
                // after it would never show.
                if (fit == p) fit = utext::NextCluster(s, p);   // a character wider than the view
                // The search includes the position just past the row, so a word that fills it
                // exactly stays whole: "hello world" at width 5 has fit 5, cuts at that blank and
                // continues at 6.
                std::size_t cut = s.rfind(' ', fit);
                if (cut == std::string_view::npos || cut <= p) cut = fit;
                end = next = cut;
                while (end > p && s[end - 1] == ' ') --end;
                while (next < s.size() && s[next] == ' ') ++next;
                // Without this, a line end right after the dropped blanks would produce an extra
                // empty row.
                if (next < s.size() && s[next] == '\r') {   // the wrap ended the line
                    ++next;
                    lineStart = true;
                }
            }
            std::string_view row = s.substr(p, end - p);
            int x = center ? (Size.X - static_cast<int>(columns(row))) / 2 : 0;
            if (utf8) b.MoveUtf8(x, row, color, 0, Size.X - x);
            else b.MoveStr(x, row, color);
            p = next;
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

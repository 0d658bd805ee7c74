/*
 * Lays the text out afresh at each Draw, in one pass over Text. The position p and the flags
 * lineStart and center carry over from row to row, so a wrapped row continues where the last one
 * stopped.
 */
#include "platform/tv/controls/statictext.h"

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

TPalette& TStaticText::GetPalette() const {
    static TPalette palette(std::string_view(cpStaticText, sizeof(cpStaticText) - 1));
    return palette;
}

void TStaticText::Draw() {
    const uint8_t color = GetColor(1) & 0xFF;
    const std::string_view s = Text;
    const std::size_t width = Size.X > 0 ? static_cast<std::size_t>(Size.X) : 0;
    std::size_t p = 0;
    bool lineStart = true, center = false;
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', color, Size.X);
        if (p < s.size() && width > 0) {
            if (lineStart) {
                // Looked at only where a line starts, so wrapped rows keep the line's centring.
                center = s[p] == 3;
                if (center) ++p;
            }
            std::size_t end = s.find('\r', p);
            if (end == std::string_view::npos) end = s.size();
            std::size_t next;   // where the following row starts
            lineStart = end - p <= width;
            if (lineStart) {
                next = end < s.size() ? end + 1 : end;
            } else {
                // Break at the last blank that leaves the row within the width.
                std::size_t cut = s.rfind(' ', p + width);
                // A blank at p + width itself counts, since the row before it just fits: at width
                // 5, "hello world" breaks at 5 and the next row starts at 6.
                if (cut == std::string_view::npos || cut <= p) cut = p + width;
                end = next = cut;
                while (end > p && s[end - 1] == ' ') --end;
                while (next < s.size() && s[next] == ' ') ++next;
                // Skipping the line end here keeps a line whose wrap left only blanks from adding
                // an empty row.
                if (next < s.size() && s[next] == '\r') {   // the wrap ended the line
                    ++next;
                    lineStart = true;
                }
            }
            std::string_view row = s.substr(p, end - p);
            int x = center ? (Size.X - static_cast<int>(row.size())) / 2 : 0;
            b.MoveStr(x, row, color);
            p = next;
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

// SPDX-License-Identifier: MIT
#include "screens/titlepictures.h"

#include <algorithm>
#include "platform/pc/video.h"

namespace {

// Writes the pieces as one stream of 80-column rows from the picture's
// origin. Each stretch of a row goes to its own place, so a screen of
// another width neither skews the picture nor gets cells past its edges.
void DrawPicture(std::span<const TTitlePiece> pieces) {
    pc::ClearScreen(pc::TextAttr() & 0x7F);
    const TTitleOrigin at = TitleOrigin();
    int cell = 0;
    for (const TTitlePiece& piece : pieces) {
        pc::SetTextAttr(piece.Attr);
        for (std::string_view text = PieceText(piece); !text.empty();) {
            const int x = cell % TitleColumns, y = cell / TitleColumns;
            const int n = std::min<int>(static_cast<int>(text.size()), TitleColumns - x);
            const int shown = std::min(n, pc::ScreenWidth() - at.X - x);
            if (at.Y + y < pc::ScreenHeight() && shown > 0) {
                pc::GotoXY(at.X + x, at.Y + y);
                pc::WriteDirect(text.data(), shown);
            }
            text.remove_prefix(n);
            cell += n;
        }
    }
    if (at.Y + TitleRows < pc::ScreenHeight()) pc::GotoXY(at.X, at.Y + TitleRows);
    pc::FlushScreen();
}

}   // namespace

TTitleOrigin TitleOrigin() {
    return {std::max(0, (pc::ScreenWidth() - TitleColumns) / 2), std::max(0, (pc::ScreenHeight() - TitleRows) / 2)};
}

void DrawMonoTitle() { DrawPicture(MonoTitlePieces()); }
void DrawColorTitle() { DrawPicture(ColorTitlePieces()); }

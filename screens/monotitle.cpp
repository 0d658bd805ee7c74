// SPDX-License-Identifier: MIT
// The monochrome title picture: the book drawn with underscores, hyphens and
// pairs of bars, the diskette with single-line box drawing, all in bright
// white but for one blank in light grey (row 1, column 8). One piece per
// row, the label's rows in three.
#include "screens/titleletters.h"
#include "screens/titlepictures.h"

namespace {

// Lays out the monochrome title picture as a constant list of pieces that fill 24 rows of 80
// columns in order. Unlike a layout whose blank runs cross row ends, each row here is complete in
// itself, trailing blanks included. Changing the width of one text would therefore shift all that
// comes after it. The five lettered rows are split so that TitleLetters can be set between the
// label's edges.
constexpr TTitleText Blank7 = Blanks(7), Blank80 = Blanks(80);

// These 72 columns follow seven bright blanks and one light grey blank, which make up the 80.
constexpr TTitleText Row1 = Art("__________                            ______                            ");
constexpr TTitleText Row2 = Art("      ||          ________            ________      ||                          ");
constexpr TTitleText Row3 = Art("      ||                  _____  _____              ||                          ");
constexpr TTitleText Row4 = Art("      ||                       ░░                   ||                          ");
constexpr TTitleText Row5 = Art("      || ≡≡≡≡≡ ≡≡≡≡ ≡≡≡≡≡≡ ≡≡≡ ░░ ≡≡≡≡ ≡≡≡≡≡ ≡≡≡≡≡  ||                          ");
constexpr TTitleText Row6 = Art("      || ≡≡≡≡ ≡≡≡≡≡≡ ≡≡≡ ≡≡≡≡≡ ░░ ≡≡≡≡≡≡ ≡≡≡ ≡≡≡≡   ||                          ");
constexpr TTitleText Row7 = Art("      || ≡≡≡≡≡≡ ≡≡ ≡≡≡≡≡ ≡≡≡≡  ░░ ≡≡≡ ≡≡≡≡≡≡ ≡≡≡≡   ||                          ");
// From here the book ends at column 38; the diskette takes 34 columns, 39 to 72, and 8 blanks
// close the row.
constexpr TTitleText Row8 = Art("      || ≡≡≡ ≡≡≡≡≡             ░░ ≡≡≡≡┌───────┬───────────────┬────────┐        ");
constexpr TTitleText Row9 = Art("      ||                       ░░ ≡≡≡ │       │  ┌─────┐      │        │        ");
constexpr TTitleText Row10 = Art("      ||   ≡≡≡≡ ≡≡≡≡≡ ≡≡≡ ≡≡≡  ░░ ≡≡≡≡│       │  │     │      │        │        ");
constexpr TTitleText Row11 = Art("      || ≡≡≡ ≡≡≡≡≡≡ ≡≡≡≡ ≡≡≡≡  ░░     │       │  └─────┘      │        │        ");
constexpr TTitleText Row12 = Art("      || ≡≡≡≡≡ ≡≡≡ ≡≡≡≡≡≡ ≡≡≡  ░░   ≡≡│       └───────────────┘        │        ");
constexpr TTitleText Row13 = Art("      || ≡≡≡≡ ≡≡≡≡≡ ≡≡≡        ░░ ≡≡≡≡├─┬────────────────────────────┬─┤        ");
// Rows 14 to 18 up to the label's left edge, then the lettering, then LabelRight.
constexpr TTitleText Row14 = Art("      ||                       ░░ ≡≡ ≡│ │");
constexpr TTitleText Row15 = Art("      ||   ≡≡≡≡≡ ≡≡≡≡ ≡≡≡≡≡ ≡≡ ░░ ≡≡≡≡│ │");
constexpr TTitleText Row16 = Art("      || ≡≡≡≡ ≡≡≡≡≡≡ ≡≡≡≡≡ ≡≡≡ ░░     │ │");
constexpr TTitleText Row17 = Art("      || ≡≡≡≡≡≡ ≡≡≡≡ ≡≡≡ ≡≡≡≡  ░░   ≡≡│ │");
constexpr TTitleText Row18 = Art("      || ≡≡≡ ≡≡≡≡              ░░ ≡≡≡≡│ │");
// These 11 columns and the 41 of Row14 to Row18 leave 28, columns 42 to 69, for the lettering.
constexpr TTitleText LabelRight = Art("│ │        ");
constexpr TTitleText Row19 = Art("      ||            ----------------- │ │                            │ │        ");
constexpr TTitleText Row20 = Art("      ||------------                 -└────────────────────────────────┘        ");

// The 36 pieces are 3 for row 1, 12 for rows 2 to 13, 15 for the five lettered rows, 2 for rows 19
// and 20 and 4 blank rows.
constexpr TTitlePiece Pieces[] = {
    Piece(0x0F, Blank7),
    Piece(0x07, ' '),
    Piece(0x0F, Row1),
    Piece(0x0F, Row2),
    Piece(0x0F, Row3),
    Piece(0x0F, Row4),
    Piece(0x0F, Row5),
    Piece(0x0F, Row6),
    Piece(0x0F, Row7),
    Piece(0x0F, Row8),
    Piece(0x0F, Row9),
    Piece(0x0F, Row10),
    Piece(0x0F, Row11),
    Piece(0x0F, Row12),
    Piece(0x0F, Row13),
    Piece(0x0F, Row14),
    Piece(0x0F, TitleLetters[0]),
    Piece(0x0F, LabelRight),
    Piece(0x0F, Row15),
    Piece(0x0F, TitleLetters[1]),
    Piece(0x0F, LabelRight),
    Piece(0x0F, Row16),
    Piece(0x0F, TitleLetters[2]),
    Piece(0x0F, LabelRight),
    Piece(0x0F, Row17),
    Piece(0x0F, TitleLetters[3]),
    Piece(0x0F, LabelRight),
    Piece(0x0F, Row18),
    Piece(0x0F, TitleLetters[4]),
    Piece(0x0F, LabelRight),
    Piece(0x0F, Row19),
    Piece(0x0F, Row20),
    Piece(0x0F, Blank80),
    Piece(0x0F, Blank80),
    Piece(0x0F, Blank80),
    Piece(0x0F, Blank80),
};

}   // namespace

// The span points at static storage and stays valid for the whole run.
std::span<const TTitlePiece> MonoTitlePieces() { return Pieces; }

// SPDX-License-Identifier: MIT
// The colour title picture: the book in black on light grey with half-block
// edges, the diskette in blue with a dark grey shutter and label frame, and
// the title in yellow. Row by row; comments give the row and columns.
#include <iterator>
#include "screens/titleletters.h"
#include "screens/titlepictures.h"

namespace {

// Lays out the colour title picture as a constant list of pieces, each a run of characters in one
// attribute, that together fill 24 rows of 80 columns. Nothing marks a row's end: a blank run may
// finish one row and begin the next, so order and width alone place what follows. The texts are
// cut where the colour changes, and the title's lettering comes from TitleLetters.
constexpr TTitleText Blank2 = Blanks(2), Blank4 = Blanks(4), Blank5 = Blanks(5), Blank6 = Blanks(6), Blank8 = Blanks(8),
                     Blank12 = Blanks(12), Blank14 = Blanks(14), Blank17 = Blanks(17), Blank25 = Blanks(25),
                     Blank28 = Blanks(28), Blank32 = Blanks(32), Blank80 = Blanks(80), Blank160 = Blanks(160);

// The book, columns 7 to 54 in rows 2 to 7 and 7 to 38 below.
constexpr TTitleText TopLeft = Art("▀▀▀▀▀▀▀▀▀▀▀▀");
constexpr TTitleText TopRight = Art("▀▀▀▀▀▀▀▀");
// Row 3 is 20 columns here, 12 blanks and 16 columns in Row3Right: the book's 48 columns, 7 to 54.
constexpr TTitleText Row3Left = Art("▒▌          ▀▀▀▀▀▀▀▀");
constexpr TTitleText Row3Right = Art("▀▀▀▀▀▀▀▀      ▐▒");
constexpr TTitleText Row4 = Art("▒▌                       ░░                   ▐▒");
constexpr TTitleText Row5 = Art("▒▌ ≡≡≡≡≡ ≡≡≡≡ ≡≡≡≡≡≡ ≡≡≡ ░░ ≡≡≡≡ ≡≡≡≡≡ ≡≡≡≡≡  ▐▒");
constexpr TTitleText Row6 = Art("▒▌ ≡≡≡≡ ≡≡≡≡≡≡ ≡≡≡ ≡≡≡≡≡ ░░ ≡≡≡≡≡≡ ≡≡≡ ≡≡≡≡   ▐▒");
constexpr TTitleText Row7 = Art("▒▌ ≡≡≡≡≡≡ ≡≡ ≡≡≡≡≡ ≡≡≡≡  ░░ ≡≡≡ ≡≡≡≡≡≡ ≡≡≡≡   ▐▒");
// From here the book's rows are 32 columns wide, since the diskette's 34 begin at column 39.
constexpr TTitleText Row8 = Art("▒▌ ≡≡≡ ≡≡≡≡≡             ░░ ≡≡≡≡");
constexpr TTitleText Row9 = Art("▒▌                       ░░ ≡≡≡ ");
constexpr TTitleText Row10 = Art("▒▌   ≡≡≡≡ ≡≡≡≡≡ ≡≡≡ ≡≡≡  ░░ ≡≡≡≡");
constexpr TTitleText Row11 = Art("▒▌ ≡≡≡ ≡≡≡≡≡≡ ≡≡≡≡ ≡≡≡≡  ░░     ");
constexpr TTitleText Row12 = Art("▒▌ ≡≡≡≡≡ ≡≡≡ ≡≡≡≡≡≡ ≡≡≡  ░░   ≡≡");
constexpr TTitleText Row13 = Art("▒▌ ≡≡≡≡ ≡≡≡≡≡ ≡≡≡        ░░ ≡≡≡≡");
constexpr TTitleText Row14 = Art("▒▌                       ░░ ≡≡ ≡");
constexpr TTitleText Row15 = Art("▒▌   ≡≡≡≡≡ ≡≡≡≡ ≡≡≡≡≡ ≡≡ ░░ ≡≡≡≡");
constexpr TTitleText Row16 = Art("▒▌ ≡≡≡≡ ≡≡≡≡≡≡ ≡≡≡≡≡ ≡≡≡ ░░     ");
constexpr TTitleText Row17 = Art("▒▌ ≡≡≡≡≡≡ ≡≡≡≡ ≡≡≡ ≡≡≡≡  ░░   ≡≡");
constexpr TTitleText Row18 = Art("▒▌ ≡≡≡ ≡≡≡≡              ░░ ≡≡≡≡");
constexpr TTitleText Row19 = Art("▒▌            ▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄ ");
constexpr TTitleText Foot = Art("▄▄▄▄▄▄▄▄▄▄▄▄▄▄");

// The diskette, columns 39 to 72 of rows 8 to 20.
constexpr TTitleText ShutterTop = Art("        █████████████████ ");
constexpr TTitleText ShutterWindow = Art("        ████     ████████         ");
constexpr TTitleText ShutterFoot = Art("        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀         ");
// Follows the 26 columns of ShutterTop; with 6 blanks after it the row reaches 34.
constexpr TTitleText Notch = Art("▀ ");
constexpr TTitleText Rule = Art("──┬────────────────────────────┬──");
// LabelLeft and LabelRight take 6 of the 34 columns and leave 28, columns 42 to 69, for a row of
// lettering.
constexpr TTitleText LabelLeft = Art("  │");
constexpr TTitleText LabelRight = Art("│  ");
// Row 19 adds up as 10 columns here, 9 of short blank pieces and 15 in Label19Right, again 34.
constexpr TTitleText Label19Left = Art("  │       ");
constexpr TTitleText Label19Right = Art("            │  ");

constexpr char Lower = ArtChar("▄");
constexpr char Upper = ArtChar("▀");

// Blank32 after a 48-column book row is 26 columns to the row's end and 6 of the next row's
// margin; Blank14 after the diskette is 8 and 6. Where such a run is split by attribute, as 1 + 25
// + 2 + 4 after row 3, the parts must still add up to the same width. The split does not show, as
// 0x07, 0x0E and 0x0F all have a black background.
constexpr TTitlePiece Pieces[] = {
    Piece(0x07, Blank80),
    Piece(0x07, Blank6),   // row 1, row 2 1-6
    Piece(0x70, TopLeft),
    Piece(0x07, Blank28),
    Piece(0x70, TopRight),   // row 2 7-54
    Piece(0x07, Blank32),   // 55-80, 1-6
    Piece(0x70, Row3Left),
    Piece(0x07, Blank12),
    Piece(0x70, Row3Right),   // row 3 7-54
    Piece(0x0F, ' '),
    Piece(0x07, Blank25),
    Piece(0x0F, Blank2),
    Piece(0x07, Blank4),
    Piece(0x70, Row4),
    Piece(0x07, Blank32),
    Piece(0x70, Row5),
    Piece(0x07, Blank32),
    Piece(0x70, Row6),
    Piece(0x07, Blank32),
    Piece(0x70, Row7),
    Piece(0x07, Blank32),
    Piece(0x70, Row8),
    Piece(0x18, ShutterTop),
    Piece(0x10, Notch),
    Piece(0x18, Blank6),
    Piece(0x07, Blank14),
    Piece(0x70, Row9),
    Piece(0x18, ShutterWindow),
    Piece(0x07, Blank14),
    Piece(0x70, Row10),
    Piece(0x18, ShutterWindow),
    Piece(0x07, Blank14),
    Piece(0x70, Row11),
    Piece(0x18, ShutterWindow),
    Piece(0x07, Blank14),
    Piece(0x70, Row12),
    Piece(0x18, ShutterFoot),
    Piece(0x07, Blank14),
    Piece(0x70, Row13),
    Piece(0x18, Rule),
    Piece(0x07, Blank14),
    Piece(0x70, Row14),
    Piece(0x18, LabelLeft),
    Piece(0x1E, TitleLetters[0]),
    Piece(0x18, LabelRight),
    Piece(0x07, Blank14),
    Piece(0x70, Row15),
    Piece(0x18, LabelLeft),
    Piece(0x1E, TitleLetters[1]),
    Piece(0x18, LabelRight),
    Piece(0x07, Blank14),
    Piece(0x70, Row16),
    Piece(0x18, LabelLeft),
    Piece(0x1E, TitleLetters[2]),
    Piece(0x18, LabelRight),
    Piece(0x07, Blank8),
    Piece(0x0E, ' '),
    Piece(0x07, Blank5),
    Piece(0x70, Row17),
    Piece(0x18, LabelLeft),
    Piece(0x1E, TitleLetters[3]),
    Piece(0x18, LabelRight),
    Piece(0x07, Blank8),
    Piece(0x0E, ' '),
    Piece(0x07, Blank5),
    Piece(0x70, Row18),
    Piece(0x18, LabelLeft),
    Piece(0x1E, TitleLetters[4]),
    Piece(0x18, LabelRight),
    Piece(0x07, Blank8),
    Piece(0x0E, Blank2),
    Piece(0x07, Blank4),
    Piece(0x70, Row19),
    Piece(0x18, Label19Left),
    Piece(0x1E, ' '),
    Piece(0x18, Blank2),   // row 19
    Piece(0x1E, ' '),
    Piece(0x18, Blank4),
    Piece(0x1E, ' '),
    Piece(0x18, Label19Right),
    Piece(0x07, Blank14),
    Piece(0x70, Foot),
    Piece(0x07, Blank17),
    Piece(0x70, Lower),
    Piece(0x18, ' '),   // row 20
    Piece(0x10, Upper),
    Piece(0x18, Blank32),
    Piece(0x07, Blank8),
    Piece(0x07, Blank160),
    Piece(0x07, Blank160),   // rows 21-24
};
// Notices a piece added or dropped, but counts pieces, not columns: a changed width has to be
// added up by hand.
static_assert(std::size(Pieces) == 90);

}   // namespace

// The list has static storage, so the span stays valid for the whole run.
std::span<const TTitlePiece> ColorTitlePieces() { return Pieces; }

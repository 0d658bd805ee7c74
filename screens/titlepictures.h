// SPDX-License-Identifier: MIT
// The title pictures: character art written straight into video memory,
// beside and over the application's views, while the start-up waits.
//
// Each picture is data: an ordered table of pieces, each a text attribute
// and either a string constant or a single character, 1920 cells in all
// (24 rows of 80) from the top left. The pieces hold no line ends: a row
// ends after 80 cells. Both pictures show the same scene: an open book with
// a 3.5-inch diskette lying on its right-hand page, the label spelling
// "The" over "QUIRESTACK".
//
// Drawing clears the whole screen to the attribute in force (blink bit
// removed), writes the pieces and sends the screen to the terminal at once,
// so the picture stands during the wait that follows. The picture keeps its
// 80-column rows on any screen: a larger one shows it centred (TitleOrigin),
// the rest cleared; what a narrower or shorter screen cannot show is left
// out, from the top left. On 80 by 25 that is exactly the one stream
// wrapping at the last column, with the cursor at the start of row 25
// afterwards and no scroll. The copyright notice, centred on the desktop,
// then stands centred on the picture too. There is no retrace to wait for on a
// terminal, so nothing is switched off first. Nothing is saved or redrawn.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include "screens/titleart.h"

struct TTitlePiece {
    uint8_t Attr;
    const TTitleText* Text;   // the piece's characters; null for Char alone
    char Char;
};

constexpr TTitlePiece Piece(uint8_t attr, const TTitleText& text) { return {attr, &text, 0}; }
constexpr TTitlePiece Piece(uint8_t attr, char c) { return {attr, nullptr, c}; }

// The characters a piece writes.
constexpr std::string_view PieceText(const TTitlePiece& p) {
    return p.Text ? p.Text->View() : std::string_view(&p.Char, 1);
}

const int TitleColumns = 80;
const int TitleRows = 24;

std::span<const TTitlePiece> MonoTitlePieces();   // all in 0Fh but one 07h blank
std::span<const TTitlePiece> ColorTitlePieces();   // 90 pieces

// Where the picture's top left cell goes: centred on a screen larger than
// 80 by 24, rounded down; 0 on an axis the picture does not fit.
struct TTitleOrigin {
    int X, Y;
};
TTitleOrigin TitleOrigin();

void DrawMonoTitle();
void DrawColorTitle();

// SPDX-License-Identifier: MIT
// The reader's three application palettes, indexed by the framework's
// AppPalette: 0 colour, 1 black and white, 2 monochrome. Each holds the
// count 72 and entries 1 to 72: 1 to 63 in the framework's standard layout,
// 64 to 71 for the help window, 72 for the other hits of a find in the
// chapter window (bright white on green; bold where there is no colour),
// which the colour dialog does not offer. They start from the built-in
// values at every run; the colour dialog edits the one in use in place.
//
// Each is a framework TPalette (so views take it as their chain's end);
// only its count byte and 72 entries are meaningful, the rest is zero.
#pragma once
#include "platform/tv/palette.h"

const int ReaderPaletteSize = 72;

extern TPalette ReaderPalettes[3];

// The palette the application's GetPalette returns for appPalette; a value
// outside 0-2 gets the colour palette.
TPalette& ReaderPalette(int appPalette);

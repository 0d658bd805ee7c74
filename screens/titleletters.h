// SPDX-License-Identifier: MIT
// The diskette label's lettering, shared by both title pictures: "The" over
// "QUIRESTACK" in double-line box-drawing letters, rows 14 to 18, columns
// 42 to 69.
#pragma once
#include "screens/titleart.h"

inline constexpr TTitleText TitleLetters[] = {
    Art("         ═╦═ ║  ╔╗          "), Art("          ║  ╠╗ ╚═          "), Art("╔╗ ║║ ╦ ╔╗ ╔═ ╔═ ═╦═╔╗ ╔═ ║╔"),
    Art("║║ ║║ ║ ╠╝ ╠═ ╚╗  ║ ╠╣ ║  ╠╝"), Art("╚╬ ╚╝ ╩ ║╚ ╚═ ═╝  ║ ║║ ╚═ ║╚"),
};

// SPDX-License-Identifier: MIT
// The command line: MONO, BW, NOMOUSE and QUICK (also --quick), compared
// case-insensitively as whole arguments, in order, so a later option wins;
// anything else is ignored without a message.
#pragma once
#include <string_view>

// True when arg is one of the option words, in any case.
bool IsOptionWord(std::string_view arg);
// QUICK: start for daily reading, without the title picture's wait and the
// notice; the book opens at once, at its bookmark as always.
extern bool QuickStart;
// Applies the options to AppPalette and the patch block's flags; NOMOUSE
// also hides the mouse pointer once.
void ApplyCommandLine(int argc, const char* const* argv);

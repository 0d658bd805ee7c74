// The command line: MONO, BW and NOMOUSE, compared case-insensitively as
// whole arguments, in order, so a later option wins; anything else is
// ignored without a message.
#pragma once

// Applies the options to AppPalette and the patch block's flags; NOMOUSE
// also hides the mouse pointer once.
void ApplyCommandLine(int argc, const char* const* argv);

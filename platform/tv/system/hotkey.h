// SPDX-License-Identifier: MIT
// Hot letters: the character after the first "~" of a control's or menu
// item's text is the letter that selects it from the keyboard.
#pragma once
#include <cstdint>
#include <string_view>

// The hot letter of a "~"-marked text in upper case, 0 when it has none.
char HotKey(std::string_view text);

// The upper-case form of a code page 437 character for comparing hot
// letters; only a to z change.
char UpCase(char c);

// True when a key event's code selects the hot letter c: its Alt-letter
// always, the plain letter (either case) only when plainLetter is true.
bool HotKeyMatches(char c, uint16_t keyCode, bool plainLetter);

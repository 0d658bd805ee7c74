// SPDX-License-Identifier: MIT
#include "platform/tv/system/hotkey.h"
#include "platform/tv/system/event.h"

// Finds the marked letter of a text and compares it with key codes.
char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char HotKey(std::string_view text) {
    std::size_t p = text.find('~');
    // "~F~ile" gives 'F'; a final "~" or "~~" gives 0.
    if (p == std::string_view::npos || p + 1 >= text.size() || text[p + 1] == '~') return 0;
    return UpCase(text[p + 1]);
}

bool HotKeyMatches(char c, uint16_t keyCode, bool plainLetter) {
    if (c == 0) return false;
    if (GetAltCode(c) != 0 && keyCode == GetAltCode(c)) return true;
    char typed = static_cast<char>(keyCode & 0xFF);
    // Only the typed side is folded, so c must be upper case, as HotKey returns it.
    return plainLetter && typed != 0 && UpCase(typed) == c;
}

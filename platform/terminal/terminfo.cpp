// SPDX-License-Identifier: MIT
#include "platform/terminal/terminfo.h"

#include <term.h>

namespace {

// Fetches terminal strings and fills in their parameters; both results pass through one filter
// that drops delay marks such as $<5> and copies an unclosed one as plain text.
std::string Unpadded(const char* s) {
    std::string out;
    for (; *s; ++s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* end = s + 2;
            while ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/') ++end;
            if (*end == '>') {
                s = end;
                continue;
            }
        }
        out += *s;
    }
    return out;
}

}   // namespace

std::string TerminfoString(const char* name) {
    const char* s = tigetstr(name);
    // tigetstr gives -1 as a pointer for a name that is no string capability, and null for one the
    // terminal lacks.
    return s && s != reinterpret_cast<char*>(-1) ? Unpadded(s) : std::string();
}

std::string TerminfoParm(const std::string& cap, int a, int b) {
    if (cap.empty()) return {};
    const char* s = tiparm(cap.c_str(), a, b);
    return s ? Unpadded(s) : std::string();
}

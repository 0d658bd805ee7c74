// SPDX-License-Identifier: MIT
#include "tools/bookmake/linepattern.h"

#include <cstring>

namespace {

// What to write in POSIX extended syntax for the old escape \c; "" when the
// escape stands for a plain character that is written as itself.
std::string PosixForm(char c) {
    switch (c) {
    case 'd': return "[0-9] or [[:digit:]]";
    case 'D': return "[^0-9]";
    case 's': return "[[:space:]]";
    case 'S': return "[^[:space:]]";
    case 'w': return "[[:alnum:]_]";
    case 'W': return "[^[:alnum:]_]";
    case 'b':
    case 'B': return "no word boundary: match the characters around it, such as ^, $ or [[:space:]]";
    case 't': return "the tab character itself, or [[:blank:]]";
    case 'n':
    case 'r': return "nothing: a line never holds its line end";
    default: return "";
    }
}

// Why the pattern is of the old syntax, "" when it is not.
std::string OldSyntax(const std::string& pattern) {
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        const char c = pattern[i], next = pattern[i + 1];
        if (c == '\\') {
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9')) {
                const std::string form = PosixForm(next);
                return std::string("\\") + next + " is not in POSIX extended regular expressions" +
                       (form.empty() ? ": write the character itself, or \\ only before . [ ] ( ) * + ? { } | ^ $ \\"
                                     : "; write " + form);
            }
            ++i;   // an escaped special character
        } else if (c == '(' && next == '?') {
            return "(? groups are not in POSIX extended regular expressions: write a plain ( ) group";
        } else if ((c == '*' || c == '+' || c == '?' || c == '}') && next == '?') {
            return std::string("lazy repetition (") + c + "?) is not in POSIX extended regular expressions: write " +
                   c + " alone, which takes the longest match";
        }
    }
    return "";
}

}   // namespace

TLinePattern::~TLinePattern() {
    if (Compiled) regfree(Compiled.get());
}

bool TLinePattern::Compile(const std::string& pattern, std::string& error) {
    if (const std::string why = OldSyntax(pattern); !why.empty()) {
        error = "the --split pattern " + pattern + ": " + why;
        return false;
    }
    auto compiled = std::make_unique<regex_t>();
    if (const int code = regcomp(compiled.get(), pattern.c_str(), REG_EXTENDED | REG_NOSUB); code != 0) {
        char why[256];
        regerror(code, compiled.get(), why, sizeof why);
        error = "the --split pattern is not a POSIX extended regular expression: " + std::string(why);
        return false;
    }
    if (Compiled) regfree(Compiled.get());
    Compiled = std::move(compiled);
    return true;
}

bool TLinePattern::Matches(std::string_view piece, bool lineStart, bool lineEnd) const {
    if (!Compiled) return false;
    // REG_STARTEND: the piece is given by its bounds, so a NUL in it is a character like another.
    regmatch_t bounds[1];
    bounds[0].rm_so = 0;
    bounds[0].rm_eo = static_cast<regoff_t>(piece.size());
    const int flags = REG_STARTEND | (lineStart ? 0 : REG_NOTBOL) | (lineEnd ? 0 : REG_NOTEOL);
    return regexec(Compiled.get(), piece.empty() ? "" : piece.data(), 1, bounds, flags) == 0;
}

// SPDX-License-Identifier: MIT
// The pattern of bookmake's --split: a POSIX extended regular expression
// (glibc's regcomp and regexec, which take time in step with the line and
// never recurse once per character), matched against each line as bookmake
// reads it. A line longer than the reader's line decoder holds comes in
// pieces (tools/bookmake/plaintext.h): "^" matches only at the start of
// the first piece (REG_NOTBOL after it) and "$" only at the end of the
// last (REG_NOTEOL before it). Pieces hold any byte, NUL included.
//
// The old syntax is not read another way in silence: a backslash before a
// letter or a digit (\d, \s, \w, \b, \t, \1 ...), lazy repetition (*?) and
// (?...) groups are refused with the POSIX form to write instead.
#pragma once
#include <regex.h>
#include <memory>
#include <string>
#include <string_view>

class TLinePattern {
public:
    TLinePattern() = default;
    ~TLinePattern();
    TLinePattern(const TLinePattern&) = delete;
    TLinePattern& operator=(const TLinePattern&) = delete;

    // False with error set to a sentence fragment naming the POSIX form.
    bool Compile(const std::string& pattern, std::string& error);
    // Whether a piece of a line matches; lineStart: the piece starts its
    // line, lineEnd: it ends it.
    bool Matches(std::string_view piece, bool lineStart, bool lineEnd) const;

private:
    std::unique_ptr<regex_t> Compiled;
};

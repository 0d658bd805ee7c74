// SPDX-License-Identifier: MIT
// The text typed in the find dialog (UTF-8), matched in chapters of either
// kind: a UTF-8 chapter's lines by characters (book/search/utf8search.h),
// a code page 437 chapter's by its own rules (book/search/textsearch.h),
// with the text in code page 437 (found nowhere there when it holds a
// character the code page lacks). A text that is not UTF-8 is taken as
// code page 437 bytes.
#pragma once
#include <string>
#include <string_view>
#include "book/search/textsearch.h"
#include "book/search/utf8search.h"

class TChapterMatcher {
public:
    TChapterMatcher(std::string_view text, bool matchCase);
    // The first match in line at or after from, or the last that starts
    // before before; utf8 tells the line's kind.
    TSpan Find(std::string_view line, std::size_t from, bool utf8) const;
    TSpan FindBackward(std::string_view line, std::size_t before, bool utf8) const;

private:
    static std::string InCp437(std::string_view text, bool& possible);

    bool MatchCase;
    bool Cp437Possible = true;
    const std::string Cp437;
    const TTextMatcher Cp437Matcher;
    const TUtf8Matcher Utf8Matcher;
};

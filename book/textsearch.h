// Text search in chapter lines: the text typed is matched as it stands (no
// patterns), within one line (a match never runs across a line end), with
// or without regard to case. Case is folded for code page 437 letters too:
// the accented capitals (Ç Ü É Ä Å Æ Ö Ñ) match their small letters.
//
// TTextMatcher is made once for a search and then run over many lines: it
// looks for the text's least common character with memchr (in both cases)
// and compares the text only where that stands.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The small form of a code page 437 character; others come back as they are.
uint8_t FoldCase(uint8_t c);

class TTextMatcher {
public:
    TTextMatcher(std::string_view text, bool matchCase);
    // Where the text first stands in line at or after from; npos when
    // nowhere, and always for an empty text.
    std::size_t Find(std::string_view line, std::size_t from = 0) const;

private:
    std::string Text;
    bool MatchCase;
    std::size_t Rare = 0;      // the text's least common character, looked for first
    uint8_t RareA = 0, RareB = 0;   // that character and its other case
};

// One-off searches: where text first stands in line at or after from
// (forward), or last stands starting before from (backward); npos when
// nowhere. An empty text is never found.
std::size_t FindForward(std::string_view line, std::string_view text, bool matchCase, std::size_t from = 0);
std::size_t FindBackward(std::string_view line, std::string_view text, bool matchCase,
                         std::size_t from = std::string_view::npos);

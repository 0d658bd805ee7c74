// SPDX-License-Identifier: MIT
// Text search in UTF-8 chapter lines by characters: the text typed and the
// line are compared in NFC form, and without regard to case by full
// Unicode case folding (Straße matches STRASSE, Σ matches σ and ς), so é
// typed as one code point or two finds both. A match starts and ends on
// grapheme cluster boundaries ("e" is not found in "é" written as e and a
// combining accent). The hit is given in bytes of the line, as its length
// there may differ from the text's.
//
// TUtf8Matcher folds the text once. It looks sixteen places at a time for
// the bytes that every form of two of the text's rarest characters ends in
// (the last byte of с or С, say), at their distance apart, and folds the
// line only where both stand. The forms of those characters that are
// longer or shorter than them (a decomposed base, a rare variant) are
// looked for one by one, before the place the probes found.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "platform/text/bytescan.h"

// A match: its first byte in the line and its bytes there.
struct TSpan {
    std::size_t At = std::string_view::npos;
    std::size_t Length = 0;
    bool Found() const { return At != std::string_view::npos; }
};

class TUtf8Matcher {
public:
    TUtf8Matcher(std::string_view text, bool matchCase);
    // The first match in line at or after from; none for an empty text.
    TSpan Find(std::string_view line, std::size_t from = 0) const;
    // The last match that starts before before.
    TSpan FindBackward(std::string_view line, std::size_t before = std::string_view::npos) const;

private:
    // A byte every form of a character has at Offset from the match's start.
    struct TProbe {
        std::size_t Offset = 0;
        uint8_t Bytes[4] = {};
        int Count = 0;   // 0: no probe
    };
    // The end of a match that starts at at, or npos.
    std::size_t MatchAt(std::string_view line, std::size_t at) const;
    TSpan Candidates(std::string_view line, std::size_t at, bytescan::TBytes places) const;
    static bytescan::TBytes Places(bytescan::TBytes x, const TProbe& p);

    std::string Text;   // folded (or NFC) once
    std::u32string Chars;   // the same as code points
    bool MatchCase;
    std::vector<std::string> Starts;   // every form the first character may take in a line
    // The forms the probes do not look for, each with its place in a match.
    std::vector<std::pair<std::string, std::size_t>> Extra;
    TProbe First, Second;
};

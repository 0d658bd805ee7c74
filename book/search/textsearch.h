// SPDX-License-Identifier: MIT
// Text search in chapter lines: the text typed is matched as it stands (no
// patterns), within one line (a match never runs across a line end), with
// or without regard to case (folded as platform/text/casefold.h folds it,
// so the accented capitals match their small letters).
//
// TTextMatcher is made once for a search and then run over many lines or
// whole blocks: it looks sixteen places at a time for two of the text's
// least common characters (each in both cases) at their distance apart,
// and compares the whole text only where both stand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/text/bytescan.h"

class TTextMatcher {
public:
    TTextMatcher(std::string_view text, bool matchCase);
    // Where the text first stands in line at or after from; npos when
    // nowhere, and always for an empty text.
    std::size_t Find(std::string_view line, std::size_t from = 0) const;

private:
    std::size_t FirstOf(std::string_view line, std::size_t at, bytescan::TBytes places) const;

    std::string Text;
    bool MatchCase;
    // The text's two least common characters (one, for a text of one), by
    // their places in the text, each with its other case.
    struct TProbe {
        std::size_t At = 0;
        uint8_t A = 0, B = 0;
    };
    TProbe First, Second;
};

// How common a (folded) character is in English text, higher for more
// common: a search looks for a text's rarest characters first.
int Commonness(uint8_t c);

// One-off searches: where text first stands in line at or after from
// (forward), or last stands starting before from (backward); npos when
// nowhere. An empty text is never found.
std::size_t FindForward(std::string_view line, std::string_view text, bool matchCase, std::size_t from = 0);
std::size_t FindBackward(std::string_view line, std::string_view text, bool matchCase,
                         std::size_t from = std::string_view::npos);

// SPDX-License-Identifier: MIT
#include "book/search/textsearch.h"

#include <algorithm>

#include "platform/text/bytescan.h"
#include "platform/text/casefold.h"

namespace {

uint8_t Key(char c, bool matchCase) {
    const auto b = static_cast<uint8_t>(c);
    return matchCase ? b : FoldCase(b);
}

bool SameAt(std::string_view line, std::size_t at, std::string_view text, bool matchCase) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Key(line[at + i], matchCase) != Key(text[i], matchCase)) return false;
    return true;
}

}   // namespace

// How common a character is in English text, folded: the text's two rarest
// are the ones looked for, so that few places need the whole comparison.
int Commonness(uint8_t c) {
    static constexpr std::string_view byFrequency = "etaoinshrdlcumwfgypbvkjxqz";   // most common first
    if (c == ' ') return 300;
    const std::size_t at = byFrequency.find(static_cast<char>(c));
    if (at != std::string_view::npos) return 200 - static_cast<int>(at);
    return c < 0x80 && c >= 0x20 ? 100 : 50;   // digits and punctuation, then the rest
}

TTextMatcher::TTextMatcher(std::string_view text, bool matchCase) : Text(text.substr(0, 255)), MatchCase(matchCase) {
    if (Text.empty()) return;
    auto commonness = [&](std::size_t i) { return Commonness(Key(Text[i], false)); };
    auto probe = [&](std::size_t i) {
        const uint8_t c = Key(Text[i], MatchCase);
        TProbe p{i, c, c};
        if (!MatchCase)
            for (int o = 0; o < 256; ++o)
                if (o != c && FoldCase(static_cast<uint8_t>(o)) == c) p.B = static_cast<uint8_t>(o);
        return p;
    };
    std::size_t rare = 0;
    for (std::size_t i = 1; i < Text.size(); ++i)
        if (commonness(i) < commonness(rare)) rare = i;
    std::size_t second = rare == 0 ? Text.size() - 1 : 0;
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (i != rare && commonness(i) < commonness(second)) second = i;
    First = probe(rare);
    Second = probe(second);
}

std::size_t TTextMatcher::Find(std::string_view line, std::size_t from) const {
    using namespace bytescan;
    const std::size_t m = Text.size();
    if (m == 0 || from > line.size() || line.size() - from < m) return std::string_view::npos;
    const char* const data = line.data();
    const std::size_t last = line.size() - m;   // the last place the text fits
    std::size_t at = from;
    // Sixteen places a step, while all sixteen leave room for the text.
    const TBytes a1 = Splat(First.A), b1 = Splat(First.B), a2 = Splat(Second.A), b2 = Splat(Second.B);
    const char* const p1 = data + First.At;
    const char* const p2 = data + Second.At;
    for (; at + (Width - 1) <= last; at += Width) {
        const TBytes x = Load(p1 + at), y = Load(p2 + at);
        const TBytes both = ((x == a1) | (x == b1)) & ((y == a2) | (y == b2));
        if (Any(both))
            if (const std::size_t hit = FirstOf(line, at, both); hit != std::string_view::npos) return hit;
    }
    for (; at <= last; ++at) {
        const auto c = static_cast<uint8_t>(data[at + First.At]);
        if ((c == First.A || c == First.B) && SameAt(line, at, Text, MatchCase)) return at;
    }
    return std::string_view::npos;
}

// The first of the sixteen places from at where the probes both stand
// that holds the text; kept out of line, off the way of the scan.
__attribute__((noinline)) std::size_t TTextMatcher::FirstOf(std::string_view line, std::size_t at,
                                                            bytescan::TBytes places) const {
    for (std::size_t i = 0; i < bytescan::Width; ++i)
        if (places[i] && SameAt(line, at + i, Text, MatchCase)) return at + i;
    return std::string_view::npos;
}

std::size_t FindForward(std::string_view line, std::string_view text, bool matchCase, std::size_t from) {
    return TTextMatcher(text, matchCase).Find(line, from);
}

std::size_t FindBackward(std::string_view line, std::string_view text, bool matchCase, std::size_t from) {
    if (text.empty() || text.size() > line.size() || from == 0) return std::string_view::npos;
    for (std::size_t at = std::min(from - 1, line.size() - text.size()) + 1; at-- > 0;)
        if (SameAt(line, at, text, matchCase)) return at;
    return std::string_view::npos;
}

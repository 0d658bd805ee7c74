/*
 * Finds a text inside a line, comparing bytes either as they are or through a fold table built at
 * compile time. The matcher picks the text's rarest character once, then lets memchr jump between
 * its places in each line and compares the whole text only there. FindForward builds such a
 * matcher for a single call, while FindBackward tries each start from right to left without one.
 */
#include "book/textsearch.h"
#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<uint8_t, 256> MakeFoldTable() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<uint8_t>(c - 'A' + 'a');
    // The capitals of code page 437 and their small letters.
    constexpr uint8_t pairs[][2] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
                                    {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}};
    for (const auto& p : pairs) t[p[0]] = p[1];
    return t;
}
constexpr std::array<uint8_t, 256> kFold = MakeFoldTable();

uint8_t Key(char c, bool matchCase) {
    const auto b = static_cast<uint8_t>(c);
    return matchCase ? b : kFold[b];
}

// The caller must make sure that at + text.size() does not pass the end of line; nothing is
// checked here.
bool SameAt(std::string_view line, std::size_t at, std::string_view text, bool matchCase) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Key(line[at + i], matchCase) != Key(text[i], matchCase)) return false;
    return true;
}

}  // namespace

uint8_t FoldCase(uint8_t c) { return kFold[c]; }

// How common a character is in English text, folded: the rarer one of
// the text is the one looked for first (memchr runs far ahead of a loop).
int Commonness(uint8_t c) {
    // Scores run from 200 for 'e' down to 175 for 'z'. Capitals are not in the list, so the
    // character must be folded first.
    static constexpr std::string_view byFrequency = "etaoinshrdlcumwfgypbvkjxqz";   // most common first
    if (c == ' ') return 300;
    const std::size_t at = byFrequency.find(static_cast<char>(c));
    if (at != std::string_view::npos) return 200 - static_cast<int>(at);
    return c < 0x80 && c >= 0x20 ? 100 : 50;   // digits and punctuation, then the rest
}

TTextMatcher::TTextMatcher(std::string_view text, bool matchCase)
    : Text(text.substr(0, 255)), MatchCase(matchCase) {
    // Ties keep the earlier place. In "the box" the 'x' scores lowest (177), so Rare becomes 6.
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (Commonness(Key(Text[i], false)) < Commonness(Key(Text[Rare], false))) Rare = i;
    const uint8_t rare = Key(Text.empty() ? '\0' : Text[Rare], MatchCase);
    RareA = rare;
    RareB = rare;
    // The fold table gives a small letter at most one capital, so a single second byte covers both
    // cases. For digits and the like RareB stays equal to RareA and Find skips its second memchr.
    if (!MatchCase)
        for (int c = 0; c < 256; ++c)
            if (c != rare && kFold[c] == rare) RareB = static_cast<uint8_t>(c);
}

std::size_t TTextMatcher::Find(std::string_view line, std::size_t from) const {
    const std::size_t m = Text.size();
    if (m == 0 || m > line.size()) return std::string_view::npos;
    const char* const data = line.data();
    // Places of the rare character that leave room for the whole text.
    const char* const last = data + (line.size() - m) + Rare;
    for (const char* p = data + from + Rare; p <= last;) {
        const auto n = static_cast<std::size_t>(last - p + 1);
        const char* hit = static_cast<const char*>(std::memchr(p, RareA, n));
        if (RareB != RareA) {
            // The other case is sought only before the first hit, so whichever stands nearer is
            // taken.
            const auto* other = static_cast<const char*>(std::memchr(p, RareB, hit ? static_cast<std::size_t>(hit - p) : n));
            if (other) hit = other;
        }
        if (!hit) break;
        const auto at = static_cast<std::size_t>(hit - data) - Rare;
        if (SameAt(line, at, Text, MatchCase)) return at;
        // Moving on by one byte, not by the text's length, keeps overlapping places in reach.
        p = hit + 1;
    }
    return std::string_view::npos;
}

std::size_t FindForward(std::string_view line, std::string_view text, bool matchCase, std::size_t from) {
    return TTextMatcher(text, matchCase).Find(line, from);
}

std::size_t FindBackward(std::string_view line, std::string_view text, bool matchCase, std::size_t from) {
    if (text.empty() || text.size() > line.size() || from == 0) return std::string_view::npos;
    // Counting from one above the highest start lets place 0 be tried without the unsigned index
    // wrapping. With a line of 10, a text of 3 and from 5, the starts tried are 4 down to 0.
    for (std::size_t at = std::min(from - 1, line.size() - text.size()) + 1; at-- > 0;)
        if (SameAt(line, at, text, matchCase)) return at;
    return std::string_view::npos;
}

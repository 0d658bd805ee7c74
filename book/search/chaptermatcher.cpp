// SPDX-License-Identifier: MIT
#include "book/search/chaptermatcher.h"

#include "platform/text/cp437.h"
#include "platform/text/unicode.h"

// Holds the sought text in two forms and lets the line's kind choose between them. InCp437 makes
// the code page form once, at construction, and clears possible when a character has no place
// there; both finds then skip code page lines without looking.
std::string TChapterMatcher::InCp437(std::string_view text, bool& possible) {
    if (!utext::IsValidUtf8(text)) return std::string(text);
    std::string out;
    // Composing first lets an "e" followed by a combining acute become the single "é" that the
    // code page has.
    const std::string nfc = utext::ToNfc(text);
    for (std::size_t at = 0; at < nfc.size();) {
        const utext::TDecoded d = utext::Decode(nfc, at);
        const int glyph = d.Char < 0x80 ? static_cast<int>(d.Char) : UnicodeToCp437(d.Char);
        if (glyph < 0) possible = false;
        out += static_cast<char>(glyph);
        at += d.Length;
    }
    return out;
}

// Cp437Possible must stay declared before Cp437: its default of true is set first, and InCp437 may
// then clear it.
TChapterMatcher::TChapterMatcher(std::string_view text, bool matchCase)
    : MatchCase(matchCase),
      Cp437(InCp437(text, Cp437Possible)),
      Cp437Matcher(Cp437, matchCase),
      Utf8Matcher(text, matchCase) {}

TSpan TChapterMatcher::Find(std::string_view line, std::size_t from, bool utf8) const {
    if (utf8) return Utf8Matcher.Find(line, from);
    const std::size_t at = Cp437Possible ? Cp437Matcher.Find(line, from) : std::string_view::npos;
    // The code page has one byte a character, so a match is as long as the converted text.
    return at == std::string_view::npos ? TSpan{} : TSpan{at, Cp437.size()};
}

TSpan TChapterMatcher::FindBackward(std::string_view line, std::size_t before, bool utf8) const {
    if (utf8) return Utf8Matcher.FindBackward(line, before);
    // The leading "::" reaches the free function that this method's name hides.
    const std::size_t at = Cp437Possible ? ::FindBackward(line, Cp437, MatchCase, before) : std::string_view::npos;
    return at == std::string_view::npos ? TSpan{} : TSpan{at, Cp437.size()};
}

// SPDX-License-Identifier: MIT
// UTF-8 text as the screen and the book see it: characters decoded with
// every fault made visible, display columns, grapheme clusters, the NFC
// form, full case folding and the places a line may break. The Unicode
// tables are utf8proc's (width, folding, normalization, clusters) and
// libunibreak's (the line-breaking rules); nothing here keeps a table of
// its own.
//   - Decoding never fails: a byte that starts no valid sequence (an
//     overlong form, a surrogate, a sequence cut short, a stray
//     continuation byte) is one character U+FFFD of one byte.
//   - Columns are the terminal's: a double-width character (CJK, most
//     emoji) takes 2, a combining mark or other zero-width character 0.
//     C0 controls and DEL take 1, as they are drawn as the code page 437
//     glyphs; C1 controls are drawn as U+FFFD and take 1.
//   - A cluster is a base character with the marks that belong to it; a
//     line is never cut inside one, and its width is its first
//     character's (a cluster that starts with a mark takes 1).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace utext {

inline constexpr char32_t Replacement = U'\uFFFD';

// The UTF-8 byte-order mark, which opens a UTF-8 chapter file.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct TDecoded {
    char32_t Char;   // U+FFFD for an invalid byte
    std::size_t Length;   // bytes taken, at least 1 while text remains
    bool Valid;
};

// The character that starts at byte at (< text.size()).
TDecoded Decode(std::string_view text, std::size_t at);

// True when every byte of text is part of valid UTF-8.
bool IsValidUtf8(std::string_view text);

// The columns one character takes by itself (see above).
int CharColumns(char32_t c);

// True for a character that draws nothing of its own (a combining mark, a
// zero-width joiner, a variation selector): it joins the cell before it.
bool IsZeroWidth(char32_t c);

// The byte just past the cluster that starts at byte at.
std::size_t NextCluster(std::string_view text, std::size_t at);

// The columns of a whole text, cluster by cluster.
int Columns(std::string_view text);

// True for a character that no cluster rule joins to a neighbour (most
// letters and punctuation of every script): between two of them a cluster
// ends.
bool StandsAlone(char32_t c);

// The longest prefix of text, in whole clusters, that fits in columns;
// used gets the columns it takes (a double-width cluster that would stand
// across the limit is left out, so used may be one less than columns).
std::size_t FitColumns(std::string_view text, int columns, int* used = nullptr);

// The NFC (composed) form; invalid bytes become U+FFFD.
std::string ToNfc(std::string_view text);

// Full case folding then NFC, so that texts equal but for case and for
// composition fold to the same bytes (Straße and STRASSE, Σ σ ς, é as one
// code point or two).
std::string FoldCase(std::string_view text);

// The folded form of one character, appended to out as code points.
void FoldChar(char32_t c, std::u32string& out);

// The first character of c's canonical decomposition (e for é), or c.
char32_t DecomposedBase(char32_t c);

// Whether a line may break before each character of text, by the Unicode
// line-breaking rules: breaks[i] is true when a line may end just before
// character i (i > 0; breaks[0] is false). Text is code points.
std::vector<bool> BreakOpportunities(std::u32string_view text);

// The printable ASCII character a character is with its marks taken off
// (ą a, É E, ﬁ none), 0 when it has no one such; for a terminal whose
// character set lacks the character itself.
char AsciiForm(char32_t c);

// Decodes UTF-8 to code points (invalid bytes as U+FFFD) and back.
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u32string_view text);

}   // namespace utext

// The plain-text pipeline of bookmake: a user's text becomes the lines of a
// book's chapters, each a line of code page 437 of at most 78 columns.
//   - Decoding: valid UTF-8 is read as UTF-8 (a byte order mark skipped);
//     anything else is taken to be code page 437 already.
//   - Lines end at LF, CR LF or a lone CR.
//   - Conversion: tabs become blanks to the next multiple of 8; characters
//     with a code page 437 glyph become it; others take a close ASCII form
//     (letters lose their accents, dashes and quotes become - and ' ")
//     or, failing one, "?". Control characters never pass into a chapter,
//     where a CR or a Ctrl-Z would end a line or the text. Every character
//     replaced is counted in the report, never dropped unsaid.
//   - Wrapping: a line longer than 78 columns breaks at blanks (a word too
//     long for a line is cut); the lines it breaks into keep its indent.
//   - Splitting: a line that matches the heading pattern starts a chapter,
//     and what comes before the first heading is chapter 0 (a contents page
//     of the headings when there is nothing); or every N lines.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

struct TConversionReport {
    std::map<char32_t, int> Replaced;   // character -> times it was replaced
    std::map<char32_t, std::string> Forms;   // character -> what it became
    int ReplacedCount = 0;
    bool WasUtf8 = true;
};

// The text as Unicode characters: UTF-8 when it is valid, else code page 437.
std::u32string DecodeText(std::string_view bytes, bool& wasUtf8);
// One line (without its end) in code page 437, tabs expanded.
std::string ToCp437Line(std::u32string_view line, TConversionReport& report);
// A code page 437 line broken at blanks into lines of at most width columns.
std::vector<std::string> WrapLine(const std::string& line, std::size_t width = 78);
// Back to UTF-8, for matching a pattern the user wrote.
std::string EncodeUtf8(std::u32string_view text);

struct TSplitRule {
    std::optional<std::regex> Heading;   // a matching line starts a chapter
    int EveryLines = 0;                  // else a chapter every N lines (0: one chapter)
};
using TChapters = std::vector<std::vector<std::string>>;
// The whole pipeline: the chapters' lines in code page 437, chapter 0 first.
TChapters MakeChapters(std::string_view text, const TSplitRule& rule, TConversionReport& report);

// SPDX-License-Identifier: MIT
// The plain-text pipeline of bookmake: a user's text becomes the lines of a
// book's chapters, each a line of at most 78 columns. The text passes
// through in lines, never whole: what is held at any time is the chapter
// being made and chapter 0, each within the reader's line cap.
//   - Decoding: valid UTF-8 is read as UTF-8 (a byte order mark skipped);
//     anything else is taken to be code page 437 already.
//   - Lines end at LF, CR LF or a lone CR.
//   - Charset (TCharset): a chapter is written in code page 437 when every
//     character of it has a glyph there, else in UTF-8 (with the mark that
//     tells the reader so); or always in one of them.
//   - Conversion: tabs become blanks to the next multiple of 8 columns.
//     Into UTF-8 the text goes in its NFC form, nothing replaced. Into
//     code page 437 characters with a glyph become it; others take a close
//     ASCII form (letters lose their accents, dashes and quotes become - and
//     ' ") or, failing one, "?". Control characters never pass into a
//     chapter, where a CR or a Ctrl-Z would end a line or the text. Every
//     character replaced is counted in the report, never dropped unsaid.
//   - Wrapping, by display columns (a CJK character takes two, a combining
//     mark none): a line longer than 78 columns breaks at blanks, and in
//     text without blanks (Chinese, Japanese) between two characters where
//     the Unicode line-breaking rules allow it (never before a closing
//     mark such as 。 or after an opening one); the lines it breaks into
//     keep its indent. A word too long for a line (a URL, say) breaks after
//     a "/" where it has one, else where the line ends, never inside a
//     character or between a letter and its marks; no character is lost.
//   - Splitting: a line that matches the heading pattern starts a chapter,
//     and what comes before the first heading is chapter 0 (a contents page
//     of the headings when there is nothing); or every N lines; or where the
//     caller says (a document's own chapters).
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "book/text/booklimits.h"
#include "tools/bookmake/linepattern.h"

// The most lines a chapter may have and the most chapters a book may have
// are the book's own limits (book/booklimits.h).
inline constexpr std::size_t MaxChapters = MaxChapter + 1;

// How a chapter's characters are written.
enum TCharset {
    csAuto,   // code page 437 when every character has a glyph there, else UTF-8
    csCp437,   // code page 437, a close form for a character without a glyph
    csUtf8,   // UTF-8
};

struct TConversionReport {
    std::map<char32_t, int> Replaced;   // character -> times it was replaced
    std::map<char32_t, std::string> Forms;   // character -> what it became
    int ReplacedCount = 0;
    bool WasUtf8 = true;
    void Count(char32_t c, const std::string& form, int times = 1);
};

// The text as Unicode characters: UTF-8 when it is valid, else code page 437.
std::u32string DecodeText(std::string_view bytes, bool& wasUtf8);
// Appends UTF-8 bytes as characters (a byte that is not UTF-8 as code page 437).
void DecodeUtf8(std::string_view bytes, std::u32string& out);
// Whether bytes are valid UTF-8, read block after block: carry holds an
// unfinished sequence from one block to the next (empty at the start, and
// at the end of a valid text).
bool ValidUtf8Block(std::string_view bytes, std::string& carry);
// One line (without its end) in code page 437, tabs expanded.
std::string ToCp437Line(std::u32string_view line, TConversionReport& report);
// The form a character without a glyph in a chapter takes ("" for one that
// shows nothing, such as a combining accent).
std::string PlainForm(char32_t c);
// The characters PlainForm knows by name, beyond the "?" of the rest.
std::vector<char32_t> NamedPlainForms();
// A code page 437 (or UTF-8) line broken into lines of at most width columns.
std::vector<std::string> WrapLine(const std::string& line, std::size_t width = 78, bool utf8 = false);
// One line (without its end) in UTF-8 for a chapter: NFC, tabs expanded,
// control characters replaced and counted.
std::string ToUtf8Line(std::u32string_view line, TConversionReport& report);
// Whether every character of UTF-8 lines has a code page 437 glyph, and
// such a line in code page 437.
bool HasCp437Glyphs(const std::vector<std::string>& lines);
// Whether every character from 80h on of a line has a code page 437 glyph
// (below, control characters are replaced alike in either form).
bool HasCp437Glyphs(std::u32string_view line);
std::string Utf8ToCp437(std::string_view line);
// Back to UTF-8, for matching a pattern the user wrote.
std::string EncodeUtf8(std::u32string_view text);

struct TSplitRule {
    std::shared_ptr<const TLinePattern> Heading;   // a matching line starts a chapter
    int EveryLines = 0;   // else a chapter every N lines (0: as the caller says)
};
using TChapter = std::vector<std::string>;
using TChapters = std::vector<TChapter>;

// Receives each chapter once it is whole (chapter 0 last, from Finish);
// returns false with error set to stop.
using TChapterSink = std::function<bool(std::size_t number, const TChapter& lines, std::string& error)>;

// Makes chapters from lines as they come, each in the charset's form.
class TChapterMaker {
public:
    TChapterMaker(const TSplitRule& rule, TConversionReport& report, TChapterSink sink, TCharset charset = csCp437);
    // One line of Unicode text, without its end; false with error set when
    // the book cannot hold it (too many lines or chapters) or the sink failed.
    bool AddLine(std::u32string_view line, std::string& error) { return AddPiece(line, true, true, error); }
    // A piece of a line that comes in pieces (TSourceLineDecoder): lineStart
    // and lineEnd say whether it starts and ends its line. A heading match
    // in any piece starts the chapter at the line's first piece.
    bool AddPiece(std::u32string_view piece, bool lineStart, bool lineEnd, std::string& error);
    // Starts a chapter here, titled so in chapter 0's contents.
    bool StartChapter(const std::string& title, std::string& error);
    // Passes on the last chapter, then chapter 0 (front as given, or a
    // contents page when it is blank and chapters started at headings).
    bool Finish(std::string& error);
    // Chapter 0 as far as it came, and the chapters' titles so far.
    TChapter& Front() { return Chapters[0]; }
    const std::vector<std::string>& Titles() const { return Headings; }
    std::size_t Count() const { return Number + 1; }
    std::size_t Lines() const { return LineCount; }
    // While the sink has a chapter: whether its lines are UTF-8.
    bool PassingUtf8() const { return Passing; }
    // A UTF-8 text as the chapters hold it (code page 437 or UTF-8 until the
    // chapter is passed on), wrapped; and the columns of such a line.
    std::vector<std::string> Wrapped(std::string_view utf8);
    std::size_t Columns(const std::string& line) const;

private:
    // A line in code page 437 or (utf8) UTF-8, as the charset has it.
    std::string Converted(std::u32string_view line, bool& utf8);
    // The chapter in slot (0 or 1) to UTF-8 form, when it is not.
    void Promote(std::size_t slot);
    bool Pass(std::size_t slot, std::size_t number, std::string& error);
    bool Push(std::string line, bool utf8, std::string& error);
    bool Flush(std::string& error);
    const TSplitRule& Rule;   // the caller's, which outlives the maker
    TConversionReport& Report;
    TChapterSink Sink;
    TChapter Chapters[2];   // chapter 0, and the chapter under way (when Number > 0)
    std::vector<std::string> Headings;
    std::size_t Number = 0, LineCount = 0;
    std::string Utf8;
    // The line under way, for a heading found in a later piece of it.
    bool LineMatched = false;
    std::size_t LineChapter = 0, LineFrom = 0;
    std::string LineTitle;
    const TCharset Charset;
    bool InUtf8[2];   // the form of each chapter's lines so far
    bool Passing = false;
};

// Splits a stream of bytes into lines (LF, CR LF or CR), block by block.
// A line that runs past MaxLine bytes is broken at its last blank (or a
// character's start) so memory stays bounded whatever the text.
class TSourceLineDecoder {
public:
    explicit TSourceLineDecoder(bool utf8) : Utf8(utf8) {}
    bool Feed(std::string_view block, const std::function<bool(std::u32string_view)>& line);
    bool Finish(const std::function<bool(std::u32string_view)>& line);
    // While a piece is passed on: whether an earlier piece of its line came
    // before it, and whether more of the line follows it.
    bool Continues() const { return InLine; }
    bool GoesOn() const { return Cutting; }
    static constexpr std::size_t MaxLine = 64 * 1024;

private:
    bool Emit(std::string_view bytes, const std::function<bool(std::u32string_view)>& line);
    bool Cut(const std::function<bool(std::u32string_view)>& line);
    bool Utf8;
    bool First = true, AfterCr = false;
    bool InLine = false, Cutting = false;
    std::string Pending;
    std::u32string Decoded;
};

// The whole pipeline at once, for a text in memory: chapter 0 first; utf8
// (when given) gets whether each is UTF-8.
TChapters MakeChapters(std::string_view text, const TSplitRule& rule, TConversionReport& report,
                       TCharset charset = csCp437, std::vector<bool>* utf8 = nullptr);

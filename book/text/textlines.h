// SPDX-License-Identifier: MIT
// The text rules of chapter files, as a splitter over blocks of bytes:
// - a carriage return (0Dh) ends a line; a line feed directly after it
//   belongs to the line end and is skipped;
// - any other line feed is an ordinary character, so a file without
//   carriage returns is one line;
// - Ctrl-Z (1Ah) ends the text, as does the end of the bytes; a last line
//   without a line end is a line like the others;
// - a line keeps its first 255 characters, the rest up to its end is dropped;
// - no other byte is changed (tabs and control characters stay).
// A text that opens with the UTF-8 byte-order mark (EF BB BF) is UTF-8: the
// mark is no part of its first line, and a line keeps its first 255 display
// columns in whole grapheme clusters, and no more than MaxUtf8LineBytes
// bytes (a character those cut short is dropped). Any other text is code
// page 437. The mark counts however the bytes come in pieces.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>
#include "book/text/booklimits.h"
#include "platform/dos/dos.h"
#include "platform/text/unicode.h"

class TLineSink {
public:
    virtual ~TLineSink() = default;
    // One line, without its line end. false stops the splitting.
    virtual bool Line(std::string_view text) = 0;
    // The text opened with the UTF-8 mark: called before its first line.
    virtual void Utf8Text() {}
};

// How many bytes a UTF-8 line keeps of line, its first bytes; cut tells
// that more followed and were dropped.
std::size_t KeptUtf8(std::string_view line, bool cut);

// The greater of longest and the columns of line (its characters in code
// page 437); the columns are only counted where they could be greater, as
// a line has no more columns than bytes.
inline int WiderOf(int longest, std::string_view line, bool utf8) {
    if (line.size() <= static_cast<std::size_t>(longest)) return longest;
    return utf8 ? std::max(longest, utext::Columns(line)) : static_cast<int>(line.size());
}

class TLineSplitter {
public:
    static constexpr std::size_t MaxLine = MaxLineLength;

    explicit TLineSplitter(TLineSink& sink) : Sink(sink) {}
    // Splits the next bytes of the text; false once the text has ended or
    // the sink asked to stop (later bytes are then ignored).
    bool Feed(const char* data, std::size_t count);
    // Passes over bytes that hold nothing the sink wants: the lines they
    // end are counted into lines instead of handed on (unless countLines
    // is false, when no one needs their numbers), and a line they leave
    // open goes on as Feed would have kept it. False, with nothing taken,
    // when they hold a Ctrl-Z or the text's kind is not yet known (Feed
    // them then).
    bool Skip(const char* data, std::size_t count, std::size_t& lines, bool countLines = true);
    // The end of the bytes: hands on a last line that has no line end.
    void Finish();
    bool Ended() const { return Stopped; }
    // The text opened with the UTF-8 mark.
    bool Utf8() const { return IsUtf8; }

private:
    bool Emit(std::string_view text);
    bool FeedText(const char* data, std::size_t count);
    // Takes the mark's bytes from the text's start; false while all the
    // bytes so far could still be the mark.
    bool Begin(const char*& data, std::size_t& count);
    std::size_t Room() const { return IsUtf8 ? MaxUtf8LineBytes : MaxLine; }

    TLineSink& Sink;
    char Buffer[MaxUtf8LineBytes];
    std::size_t Length = 0;   // bytes kept of the current line
    std::size_t Marked = 0;   // bytes of the mark seen at the text's start
    bool Begun = false;   // the text's kind is known
    bool IsUtf8 = false;
    bool Cut = false;   // the current line lost bytes past Room()
    bool InLine = false;   // a line has begun and not ended
    bool AfterCR = false;   // the last byte was a line's carriage return
    bool Stopped = false;
};

// Reads an open file in large blocks through a splitter until its text ends,
// the sink stops, or keepGoing (when given) gives false; it is asked before
// every block. A read error ends the text where it happened, and its DOS
// code is the result (0 otherwise).
int SplitFile(dos::TFile& file, TLineSplitter& splitter, bool (*keepGoing)() = nullptr);

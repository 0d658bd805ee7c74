// The text rules of chapter files, as a splitter over blocks of bytes:
// - a carriage return (0Dh) ends a line; a line feed directly after it
//   belongs to the line end and is skipped;
// - any other line feed is an ordinary character, so a file without
//   carriage returns is one line;
// - Ctrl-Z (1Ah) ends the text, as does the end of the bytes; a last line
//   without a line end is a line like the others;
// - a line keeps its first 255 characters, the rest up to its end is dropped;
// - no other byte is changed (tabs and control characters stay).
#pragma once
#include <cstddef>
#include <string_view>
#include "book/text/booklimits.h"
#include "platform/dos/dos.h"

class TLineSink {
public:
    virtual ~TLineSink() = default;
    // One line, without its line end. false stops the splitting.
    virtual bool Line(std::string_view text) = 0;
};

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
    // when they hold a Ctrl-Z (Feed them then).
    bool Skip(const char* data, std::size_t count, std::size_t& lines, bool countLines = true);
    // The end of the bytes: hands on a last line that has no line end.
    void Finish();
    bool Ended() const { return Stopped; }

private:
    bool Emit(std::string_view text);

    TLineSink& Sink;
    char Buffer[MaxLine];
    std::size_t Length = 0;   // characters kept of the current line
    bool InLine = false;      // a line has begun and not ended
    bool AfterCR = false;     // the last byte was a line's carriage return
    bool Stopped = false;
};

// Reads an open file in large blocks through a splitter until its text ends,
// the sink stops, or keepGoing (when given) gives false; it is asked before
// every block. A read error ends the text where it happened, and its DOS
// code is the result (0 otherwise).
int SplitFile(dos::TFile& file, TLineSplitter& splitter, bool (*keepGoing)() = nullptr);

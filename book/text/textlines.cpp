/*
 * Cuts a text that arrives in blocks into lines and hands them to a sink. Feed finds the line ends
 * and keeps an unfinished line in Buffer until a later block or Finish completes it, while Skip
 * carries the same state past bytes whose lines go unreported. SplitFile drives Feed with blocks
 * read from a file and calls Finish once a read gives nothing more.
 */
#include "book/text/textlines.h"

#include <algorithm>
#include <cstring>

#include "platform/text/bytescan.h"

namespace {

// The first carriage return or Ctrl-Z in [p, end), or end: memchr scans
// blocks far faster than a loop over bytes.
const char* RunEnd(const char* p, const char* end) {
    auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
    const char* stop = cr ? cr : end;
    // Searching only up to the carriage return makes the earlier of the two win.
    auto* eof = static_cast<const char*>(std::memchr(p, '\x1A', static_cast<std::size_t>(stop - p)));
    return eof ? eof : stop;
}

}  // namespace

bool TLineSplitter::Emit(std::string_view text) {
    InLine = false;
    Length = 0;
    if (!Sink.Line(text)) Stopped = true;
    return !Stopped;
}

bool TLineSplitter::Feed(const char* data, std::size_t count) {
    const char* p = data;
    const char* end = data + count;
    while (p < end && !Stopped) {
        // The carriage return may have been the last byte of the previous block, so the check for
        // its line feed waits for the next byte.
        if (AfterCR) {
            AfterCR = false;
            if (*p == '\n') { ++p; continue; }
        }
        // The run up to the next carriage return or Ctrl-Z.
        const char* stop = RunEnd(p, end);
        // Only a real character opens a line here, so a Ctrl-Z straight after a line end adds no
        // empty line.
        if (stop > p) InLine = true;
        std::size_t run = static_cast<std::size_t>(stop - p);
        std::string_view line;
        if (stop < end && Length == 0 && run <= MaxLine) {
            line = std::string_view(p, run);   // the whole line lies in this block: no copy
        } else {
            // With MaxLine 255, 250 characters kept and a run of 10, only 5 are copied.
            std::size_t take = std::min(run, MaxLine - Length);
            std::memcpy(Buffer + Length, p, take);
            Length += take;
            if (stop == end) break;
            line = std::string_view(Buffer, Length);
        }
        p = stop + 1;
        if (*stop == '\x1A') {
            if (InLine) Emit(line);
            Stopped = true;
        } else {
            Emit(line);
            AfterCR = true;
        }
    }
    return !Stopped;
}

bool TLineSplitter::Skip(const char* data, std::size_t count, std::size_t& lines, bool countLines) {
    lines = 0;
    if (Stopped || count == 0) return !Stopped;
    if (std::memchr(data, '\x1A', count)) return false;
    const char* end = data + count;
    const char* open = data;   // where the line left open begins
    if (AfterCR && *open == '\n') ++open;
    lines = countLines ? bytescan::CountByte(data, count, '\r') : 0;
    AfterCR = false;
    if (const auto* lastCR = static_cast<const char*>(memrchr(data, '\r', count))) {
        open = lastCR + 1;
        AfterCR = open == end;
        if (open < end && *open == '\n') ++open;
        // What Buffer held belonged to a line that ended in these bytes: "ab\rcd\r\nef" counts 2
        // lines and leaves "ef" open.
        Length = 0;
        InLine = false;
    }
    const std::size_t rest = static_cast<std::size_t>(end - open);
    if (rest > 0) {
        const std::size_t take = std::min(rest, MaxLine - Length);
        std::memcpy(Buffer + Length, open, take);
        Length += take;
        InLine = true;
    }
    return true;
}

void TLineSplitter::Finish() {
    if (!Stopped && InLine) Emit(std::string_view(Buffer, Length));
    Stopped = true;
}

int SplitFile(dos::TFile& file, TLineSplitter& splitter, bool (*keepGoing)()) {
    // The block is shared by all calls, so two calls must not overlap.
    static char block[64 * 1024];
    for (;;) {
        if (keepGoing && !keepGoing()) return dos::deOk;   // stops at the line reached
        std::size_t got = 0;
        // An error returns without Finish, so a line still open is not handed on.
        if (int code = file.Read(block, sizeof block, got)) return code;
        if (got == 0) break;
        if (!splitter.Feed(block, got)) return dos::deOk;
    }
    splitter.Finish();
    return dos::deOk;
}

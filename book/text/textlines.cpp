// SPDX-License-Identifier: MIT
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

// The bytes of the sequence a UTF-8 lead byte opens (1 for any other byte).
std::size_t SequenceBytes(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

}   // namespace

std::size_t KeptUtf8(std::string_view line, bool cut) {
    std::size_t n = line.size();
    if (cut) {
        // The last character the drop began in, when it is cut short.
        std::size_t at = n;
        while (at > 0 && n - at < 3 && (static_cast<unsigned char>(line[at - 1]) & 0xC0) == 0x80) --at;
        if (at > 0 && at - 1 + SequenceBytes(static_cast<unsigned char>(line[at - 1])) > n) n = at - 1;
    }
    // A column takes a byte at least: a line of 255 bytes fits as it is.
    if (n > static_cast<std::size_t>(MaxLineLength)) n = utext::FitColumns(line.substr(0, n), MaxLineLength);
    return n;
}

bool TLineSplitter::Emit(std::string_view text) {
    if (IsUtf8 && text.size() > MaxLine) text = text.substr(0, KeptUtf8(text, Cut));
    InLine = false;
    Cut = false;
    Length = 0;
    if (!Sink.Line(text)) Stopped = true;
    return !Stopped;
}

bool TLineSplitter::Begin(const char*& data, std::size_t& count) {
    const std::string_view mark = utext::ByteOrderMark;
    while (count > 0 && Marked < mark.size() && *data == mark[Marked]) {
        ++Marked;
        ++data;
        --count;
    }
    if (Marked == mark.size()) {
        Begun = IsUtf8 = true;
        Sink.Utf8Text();
        return true;
    }
    if (count == 0) return false;
    // Not the mark: the bytes taken for it are the text's first.
    Begun = true;
    return FeedText(mark.data(), Marked);
}

bool TLineSplitter::Feed(const char* data, std::size_t count) {
    if (!Begun && !Stopped && !Begin(data, count)) return !Stopped;
    return FeedText(data, count);
}

bool TLineSplitter::FeedText(const char* data, std::size_t count) {
    const char* p = data;
    const char* end = data + count;
    while (p < end && !Stopped) {
        if (AfterCR) {
            AfterCR = false;
            if (*p == '\n') {
                ++p;
                continue;
            }
        }
        // The run up to the next carriage return or Ctrl-Z.
        const char* stop = RunEnd(p, end);
        if (stop > p) InLine = true;
        std::size_t run = static_cast<std::size_t>(stop - p);
        std::string_view line;
        if (stop < end && Length == 0) {
            line = std::string_view(p, std::min(run, Room()));   // the whole line lies in this block: no copy
            Cut = run > Room();
        } else {
            std::size_t take = std::min(run, Room() - Length);
            std::memcpy(Buffer + Length, p, take);
            Length += take;
            Cut = Cut || take < run;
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
    if (!Begun || std::memchr(data, '\x1A', count)) return false;
    const char* end = data + count;
    const char* open = data;   // where the line left open begins
    if (AfterCR && *open == '\n') ++open;
    lines = countLines ? bytescan::CountByte(data, count, '\r') : 0;
    AfterCR = false;
    if (const auto* lastCR = static_cast<const char*>(memrchr(data, '\r', count))) {
        open = lastCR + 1;
        AfterCR = open == end;
        if (open < end && *open == '\n') ++open;
        Length = 0;
        Cut = false;
        InLine = false;
    }
    const std::size_t rest = static_cast<std::size_t>(end - open);
    if (rest > 0) {
        const std::size_t take = std::min(rest, Room() - Length);
        std::memcpy(Buffer + Length, open, take);
        Length += take;
        Cut = Cut || take < rest;
        InLine = true;
    }
    return true;
}

void TLineSplitter::Finish() {
    if (!Stopped && !Begun) {
        Begun = true;
        FeedText(utext::ByteOrderMark.data(), Marked);   // a text too short to be the mark
    }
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

#include "book/textlines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The first carriage return or Ctrl-Z in [p, end), or end: memchr scans
// blocks far faster than a loop over bytes.
const char* RunEnd(const char* p, const char* end) {
    auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
    const char* stop = cr ? cr : end;
    auto* eof = static_cast<const char*>(std::memchr(p, '\x1A', static_cast<std::size_t>(stop - p)));
    return eof ? eof : stop;
}

// How often byte c stands in data, eight bytes at a time: a byte of the
// word xor c's pattern is zero exactly where its high bit stays clear in
// ((x & 7F..) + 7F..) | x.
std::size_t CountByte(const char* data, std::size_t count, char c) {
    constexpr uint64_t ones = 0x0101010101010101ull, low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t pattern = static_cast<uint8_t>(c) * ones;
    std::size_t n = 0, i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        const uint64_t x = w ^ pattern;
        // One bit a zero byte, at the byte's low end; the product sums them in the top byte
        // (no popcount instruction is to be counted on).
        const uint64_t zeros = (~(((x & low7) + low7) | x | low7)) >> 7;
        n += static_cast<std::size_t>((zeros * ones) >> 56);
    }
    for (; i < count; ++i) n += data[i] == c;
    return n;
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
        if (AfterCR) {
            AfterCR = false;
            if (*p == '\n') { ++p; continue; }
        }
        // The run up to the next carriage return or Ctrl-Z.
        const char* stop = RunEnd(p, end);
        if (stop > p) InLine = true;
        std::size_t run = static_cast<std::size_t>(stop - p);
        std::string_view line;
        if (stop < end && Length == 0 && run <= MaxLine) {
            line = std::string_view(p, run);   // the whole line lies in this block: no copy
        } else {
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

bool TLineSplitter::Skip(const char* data, std::size_t count, std::size_t& lines) {
    lines = 0;
    if (Stopped || count == 0) return !Stopped;
    if (std::memchr(data, '\x1A', count)) return false;
    const char* end = data + count;
    const char* open = data;   // where the line left open begins
    if (AfterCR && *open == '\n') ++open;
    lines = CountByte(data, count, '\r');
    AfterCR = false;
    if (lines > 0) {
        open = static_cast<const char*>(memrchr(data, '\r', count)) + 1;
        AfterCR = open == end;
        if (open < end && *open == '\n') ++open;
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
    static char block[64 * 1024];
    for (;;) {
        if (keepGoing && !keepGoing()) return dos::deOk;   // stops at the line reached
        std::size_t got = 0;
        if (int code = file.Read(block, sizeof block, got)) return code;
        if (got == 0) break;
        if (!splitter.Feed(block, got)) return dos::deOk;
    }
    splitter.Finish();
    return dos::deOk;
}

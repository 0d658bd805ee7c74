#include "book/text/linecollection.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include "platform/text/bytescan.h"
#include "book/text/textlines.h"
#include "platform/dos/dos.h"

namespace {

constexpr std::size_t MaxLine = TLineSplitter::MaxLine;

// The carriage returns of one read (up to its Ctrl-Z, found first) in file
// order, found 64 bytes at a time: one pass over the read finds them all,
// where a search from each line's start would pay its setting-up once a
// line.
class TStops {
public:
    TStops(const uint8_t* begin, const uint8_t* end) : Window(begin), End(end) { Load(); }
    // The first carriage return not yet taken, or End.
    const uint8_t* Next() {
        while (Bits == 0) {
            Window += 64;
            if (Window >= End) return End;
            Load();
        }
        return Window + __builtin_ctzll(Bits);
    }
    void Take() { Bits &= Bits - 1; }

private:
    void Load() {
        const std::size_t n = std::min<std::size_t>(64, static_cast<std::size_t>(End - Window));
        const uint8_t* p = Window;
        uint8_t last[64];
        if (n < 64) {   // the read's last bytes: no byte after End is looked at
            std::memset(last, 0, sizeof last);
            std::memcpy(last, Window, n);
            p = last;
        }
        Bits = bytescan::Mask64(reinterpret_cast<const char*>(p), '\r');
    }

    const uint8_t* Window;   // 64 bytes of the read, from here
    const uint8_t* const End;
    uint64_t Bits = 0;       // a bit for each carriage return in the window not yet taken
};

}  // namespace

TLineCollection::TLineCollection(int aLimit, int aDelta, std::size_t blockSize)
    : TCollection(aLimit, aDelta, MaxChapterLines),
      BlockSize(std::max(blockSize, MinBlockSize)),
      MinRead(std::min<std::size_t>(4096, BlockSize / 16)),
      Used(BlockSize) {}

void TLineCollection::FreeItem(void* item) {
    if (!item || --Strings > 0) return;
    Blocks.clear();
    Blocks.shrink_to_fit();
    Used = BlockSize;
}

uint8_t* TLineCollection::NewBlock() {
    Blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(BlockSize));
    Used = 0;
    return Blocks.back().get();
}

void* TLineCollection::NewLine(std::string_view text) {
    if (text.empty()) return nullptr;
    const std::size_t n = std::min(text.size(), MaxLine);
    if (BlockSize - Used < n + 1) NewBlock();
    uint8_t* p = Blocks.back().get() + Used;
    Used += n + 1;
    ++Strings;
    p[0] = static_cast<uint8_t>(n);
    std::memcpy(p + 1, text.data(), n);
    return p;
}

std::string_view TLineCollection::LineAt(int i) const {
    if (i < 0 || i >= Count) return {};
    auto* p = static_cast<const uint8_t*>(At(i));
    return p ? std::string_view(reinterpret_cast<const char*>(p + 1), p[0]) : std::string_view();
}

void TLineCollection::Append(void* const* items, int n, uint64_t at, int64_t fileSize) {
    const int lines = Count + n;
    if (lines > Limit) {
        // Once a fair part of a file of known size is read, the list grows
        // to the lines foreseen from it (and a little more) instead of by
        // doubling, so it is mostly grown once and hardly larger than needed.
        int grown = std::max(Limit * 2, 5);
        if (fileSize > 0 && at >= 16 * 1024) {
            const double foreseen = static_cast<double>(lines) * static_cast<double>(fileSize) / static_cast<double>(at);
            grown = static_cast<int>(std::min<double>(foreseen * 1.02 + 16, MaxChapterLines));
        }
        SetLimit(std::max(grown, lines + lines / 16));
    }
    InsertMany(items, n);
}

TTextRead TLineCollection::ReadText(dos::TFile& file, bool (*keepGoing)()) {
    TTextRead read;
    int64_t fileSize = 0;
    if (file.Size(fileSize) != 0) fileSize = 0;
    uint64_t before = 0;       // bytes of the file read before the current read
    uint8_t* line = nullptr;   // the kept characters of the line not yet ended...
    std::size_t kept = 0;      // ...and how many (0: no line open)
    bool afterCR = false;      // the last byte was a line's carriage return
    // The items wait here and go into the list a batch at a time; the
    // counts are kept apart from the list's own until then (in registers:
    // a length byte written through a byte pointer could be any of them).
    void* batch[512];
    int waiting = 0;
    int lines = Count;   // in the list and waiting
    int strings = 0;     // of the waiting, those not null
    int longest = 0;
    auto flush = [&](uint64_t at) {
        Append(batch, waiting, at, fileSize);
        waiting = 0;
        Strings += strings;
        strings = 0;
        read.Longest = std::max(read.Longest, longest);
    };
    // The line whose kept characters are chars[0, n), chars[-1] free for
    // the length byte, ending at byte at of the file; false when the list
    // is full.
    auto add = [&](uint8_t* chars, std::size_t n, uint64_t at) {
        if (lines >= MaxChapterLines) {
            read.TooLong = true;
            return false;
        }
        ++lines;
        void* item = nullptr;
        if (n > 0) {
            chars[-1] = static_cast<uint8_t>(n);
            item = chars - 1;
            ++strings;
            longest = std::max(longest, static_cast<int>(n));
        }
        batch[waiting++] = item;
        if (waiting == static_cast<int>(std::size(batch))) flush(at);
        return true;
    };
    if (Used < BlockSize) ++Used;   // a spare byte: the byte before a read is free
    for (;;) {
        if (keepGoing && !keepGoing()) return read;
        if (BlockSize - Used < MinRead) {
            // The open line moves to the new block, after its spare byte.
            uint8_t* base = NewBlock();
            if (kept > 0) std::memcpy(base + 1, line, kept);
            line = base + 1;
            Used = 1 + kept;
        }
        uint8_t* const base = Blocks.back().get();
        uint8_t* const start = base + Used;
        std::size_t got = 0;
        if (int code = file.Read(start, BlockSize - Used, got)) {
            read.Error = code;
            return read;
        }
        if (got == 0) break;
        // A Ctrl-Z ends the text: the read's bytes after it are not looked at.
        auto* eof = static_cast<uint8_t*>(std::memchr(start, '\x1A', got));
        uint8_t* const end = eof ? eof : start + got;
        uint8_t* p = start;
        TStops stops(start, end);
        // Characters dropped from a line cut to 255 are squeezed out: every
        // later character of this read moves back by shift bytes.
        std::size_t shift = 0;
        for (;;) {
            if (afterCR) {
                if (p == end) break;
                afterCR = false;
                if (*p == '\n') ++p;
            }
            uint8_t* const stop = const_cast<uint8_t*>(stops.Next());
            const std::size_t run = static_cast<std::size_t>(stop - p);
            if (kept == 0) {
                line = p - shift;
                // Most lines: whole in this read, short, and nothing moved.
                if (shift == 0 && run <= MaxLine && stop < end) {
                    if (!add(p, run, before + static_cast<uint64_t>(stop + 1 - start))) break;
                    stops.Take();
                    p = stop + 1;
                    afterCR = true;
                    continue;
                }
            }
            const std::size_t take = std::min(run, MaxLine - kept);
            if (shift > 0 && take > 0) std::memmove(p - shift, p, take);
            kept += take;
            shift += run - take;
            if (stop == end) break;
            if (!add(line, kept, before + static_cast<uint64_t>(stop + 1 - start))) break;
            kept = 0;
            stops.Take();
            p = stop + 1;
            afterCR = true;
        }
        before += got;
        flush(before);
        if (read.TooLong) {
            Used = BlockSize;
            return read;
        }
        Used = static_cast<std::size_t>((kept > 0 ? line + kept : end - shift) - base);
        if (eof) break;
    }
    if (kept > 0 && add(line, kept, before)) flush(before);
    return read;
}

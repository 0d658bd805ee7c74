// SPDX-License-Identifier: MIT
#include "book/text/linecollection.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include "platform/text/bytescan.h"
#include "book/text/textlines.h"
#include "platform/dos/dos.h"
#include "platform/text/unicode.h"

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
    uint64_t Bits = 0;   // a bit for each carriage return in the window not yet taken
};

}   // namespace

TLineCollection::TLineCollection(int aLimit, int aDelta, std::size_t blockSize)
    : TCollection(aLimit, aDelta, MaxChapterLines),
      BlockSize(std::max(blockSize, MinBlockSize)),
      MinRead(std::min<std::size_t>(4096, BlockSize / 16)) {}

void TLineCollection::FreeItem(void* item) {
    if (!item || --Strings > 0) return;
    Blocks.clear();
    Blocks.shrink_to_fit();
    LongLines.clear();
    LastSize = Used = 0;
}

uint8_t* TLineCollection::NewBlock(std::size_t bytes) {
    LastSize = std::max(bytes, BlockSize);
    Blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(LastSize));
    Used = 0;
    return Blocks.back().get();
}

void* TLineCollection::Item(uint8_t* chars, std::size_t n) {
    chars[-1] = static_cast<uint8_t>(std::min<std::size_t>(n, MaxLine));
    if (n > MaxLine) LongLines[chars - 1] = static_cast<uint16_t>(n);
    return chars - 1;
}

void* TLineCollection::NewLine(std::string_view text) {
    if (text.empty()) return nullptr;
    std::size_t n = std::min(text.size(), MaxLine);
    if (Utf8) {
        const std::size_t room = MaxUtf8LineBytes;
        n = KeptUtf8(text.substr(0, std::min(text.size(), room)), text.size() > room);
    }
    if (LastSize - Used < n + 1) NewBlock(n + 1);
    uint8_t* p = Blocks.back().get() + Used;
    Used += n + 1;
    ++Strings;
    std::memcpy(p + 1, text.data(), n);
    return Item(p + 1, n);
}

std::string_view TLineCollection::LineAt(int i) const {
    if (i < 0 || i >= Count) return {};
    auto* p = static_cast<const uint8_t*>(At(i));
    if (!p) return {};
    std::size_t n = p[0];
    if (n == MaxLine && Utf8)
        if (auto found = LongLines.find(p); found != LongLines.end()) n = found->second;
    return std::string_view(reinterpret_cast<const char*>(p + 1), n);
}

void TLineCollection::Append(void* const* items, int n, uint64_t at, int64_t fileSize) {
    const int lines = Count + n;
    if (lines > Limit) {
        // Once a fair part of a file of known size is read, the list grows
        // to the lines foreseen from it (and a little more) instead of by
        // doubling, so it is mostly grown once and hardly larger than needed.
        int grown = std::max(Limit * 2, 5);
        if (fileSize > 0 && at >= 16 * 1024) {
            const double foreseen =
                static_cast<double>(lines) * static_cast<double>(fileSize) / static_cast<double>(at);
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
    uint64_t before = 0;   // bytes of the file read before the current read
    uint8_t* line = nullptr;   // the kept characters of the line not yet ended...
    std::size_t kept = 0;   // ...and how many (0: no line open)
    bool cut = false;   // ...and whether it lost bytes past room
    bool afterCR = false;   // the last byte was a line's carriage return
    bool begun = false;   // the text's kind is known
    bool utf8 = false;   // Utf8, where no write through a byte pointer can reach it
    Utf8 = false;
    std::size_t room = MaxLine;   // the bytes a line keeps before its end is looked at
    // The items wait here and go into the list a batch at a time; the
    // counts are kept apart from the list's own until then (in registers:
    // a length byte written through a byte pointer could be any of them).
    void* batch[512];
    int waiting = 0;
    int lines = Count;   // in the list and waiting
    int strings = 0;   // of the waiting, those not null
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
    // is full. Inlined in the loop over lines, where it costs the most.
    auto add = [&](uint8_t * chars, std::size_t n, uint64_t at) __attribute__((always_inline)) {
        if (lines >= MaxChapterLines) {
            read.TooLong = true;
            return false;
        }
        ++lines;
        void* item = nullptr;
        if (n > 0) {
            if (n > MaxLine) {
                item = Item(chars, n);
            } else {
                chars[-1] = static_cast<uint8_t>(n);
                item = chars - 1;
            }
            ++strings;
            longest = WiderOf(longest, std::string_view(reinterpret_cast<const char*>(chars), n), utf8);
        }
        batch[waiting++] = item;
        if (waiting == static_cast<int>(std::size(batch))) flush(at);
        return true;
    };
    if (Used < LastSize) ++Used;   // a spare byte: the byte before a read is free
    for (;;) {
        if (keepGoing && !keepGoing()) return read;
        if (LastSize - Used < MinRead) {
            // The open line moves to the new block, after its spare byte.
            uint8_t* base = NewBlock(1 + room + MinRead);
            if (kept > 0) std::memcpy(base + 1, line, kept);
            line = base + 1;
            Used = 1 + kept;
        }
        uint8_t* const base = Blocks.back().get();
        uint8_t* const start = base + Used;
        std::size_t got = 0;
        if (int code = file.Read(start, LastSize - Used, got)) {
            read.Error = code;
            return read;
        }
        if (got == 0) break;
        uint8_t* p = start;
        if (!begun) {
            // The mark may come in more than one read (from a FIFO).
            const std::string_view mark = utext::ByteOrderMark;
            for (std::size_t more = 1; more > 0 && got < mark.size() && std::memcmp(start, mark.data(), got) == 0;) {
                if (int code = file.Read(start + got, LastSize - Used - got, more)) {
                    read.Error = code;
                    return read;
                }
                got += more;
            }
            begun = true;
            if (got >= mark.size() && std::memcmp(start, mark.data(), mark.size()) == 0) {
                Utf8 = utf8 = true;
                room = MaxUtf8LineBytes;
                p += mark.size();
            }
        }
        // A Ctrl-Z ends the text: the read's bytes after it are not looked at.
        auto* eof = static_cast<uint8_t*>(std::memchr(p, '\x1A', static_cast<std::size_t>(start + got - p)));
        uint8_t* const end = eof ? eof : start + got;
        TStops stops(p, end);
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
            const std::size_t take = std::min(run, room - kept);
            if (shift > 0 && take > 0) std::memmove(p - shift, p, take);
            kept += take;
            shift += run - take;
            cut = cut || take < run;
            if (stop == end) break;
            if (utf8 && kept > MaxLine) {
                // The line's end in columns: what it leaves is squeezed out too.
                const std::size_t n = KeptUtf8(std::string_view(reinterpret_cast<const char*>(line), kept), cut);
                shift += kept - n;
                kept = n;
            }
            if (!add(line, kept, before + static_cast<uint64_t>(stop + 1 - start))) break;
            kept = 0;
            cut = false;
            stops.Take();
            p = stop + 1;
            afterCR = true;
        }
        before += got;
        flush(before);
        if (read.TooLong) {
            Used = LastSize;
            return read;
        }
        Used = static_cast<std::size_t>((kept > 0 ? line + kept : end - shift) - base);
        if (eof) break;
    }
    if (kept > 0) {
        if (utf8 && kept > MaxLine) kept = KeptUtf8(std::string_view(reinterpret_cast<const char*>(line), kept), cut);
        if (add(line, kept, before)) flush(before);
    }
    return read;
}

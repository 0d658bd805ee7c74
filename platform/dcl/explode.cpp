// SPDX-License-Identifier: MIT
#include "platform/dcl/explode.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/dcl/codes.h"

namespace dcl {
namespace {

// The index widths of the three tables. Each must be at least the longest code length of its set,
// or that code could not be told from others by its index.
constexpr int LiteralBits = 13, LengthBits = 7, DistanceBits = 8;

// A table for the next bits of the stream: symbol << 4 | code length, 0
// where no code begins so.
template <int Bits>
struct TCodeTable {
    uint16_t Entry[1 << Bits] = {};

    // Enters each code at every index whose low bits are the code, whatever bits follow. A 2-bit
    // code in the 7-bit table takes 2^5 = 32 entries, 4 apart. No code begins another, so no entry
    // is set twice.
    TCodeTable(const TCode* codes, int symbols) {
        for (int s = 0; s < symbols; ++s)
            for (unsigned fill = codes[s].Bits; fill < (1u << Bits); fill += 1u << codes[s].Length)
                Entry[fill] = static_cast<uint16_t>(s << 4 | codes[s].Length);
    }
};

struct TTables {
    TCodeTable<LiteralBits> Literals{Codes().Literal, 256};
    TCodeTable<LengthBits> Lengths{Codes().Length, 16};
    TCodeTable<DistanceBits> Distances{Codes().Distance, 64};
};

const TTables& Tables() {
    static const TTables tables;
    return tables;
}

constexpr std::size_t InSize = 8 * 1024;
constexpr std::size_t History = 4096;   // the farthest a distance reaches
// Room for the history kept by Flush and close to 64 KB of new text after it.
constexpr std::size_t OutSize = 64 * 1024 + History;
constexpr std::size_t Slack = 8;   // a copy 8 bytes at a time may run over by 7

class TDecoder {
public:
    TDecoder(TDclReadRoutine read, TDclWriteRoutine write, void* param) : Read(read), Write(write), Param(param) {}

    unsigned Run() {
        // The read routine may hand over fewer bytes than asked for, so ask until five are there
        // or the input ends.
        while (End < 5 && FillInput()) {
        }
        if (End < 5) return dcTooShort;
        if (In[1] < 4 || In[1] > 6) return dcInvalidDictionary;
        if (In[0] > 1) return dcInvalidCoding;
        const bool codedLiterals = In[0] == 1;
        const unsigned dictionaryBits = In[1];
        Pos = 2;
        const TTables& t = Tables();
        for (;;) {
            // One refill serves a whole item: the longest is a flag, 7 bits of length code, 8
            // extra bits, 8 bits of distance code and 6 low bits, 30 in all. The checks of Count
            // below therefore fail just when the input has run out.
            Refill();
            if (Count < 1) return Damaged();
            if (Take(1) == 0) {
                unsigned literal;
                if (codedLiterals) {
                    const unsigned e = t.Literals.Entry[Bits & ((1u << LiteralBits) - 1)];
                    if (!Fits(e)) return Damaged();
                    Take(e & 15);
                    literal = e >> 4;
                } else {
                    if (Count < 8) return Damaged();
                    literal = Take(8);
                }
                Out[Next++] = static_cast<uint8_t>(literal);
            } else {
                const unsigned l = t.Lengths.Entry[Bits & ((1u << LengthBits) - 1)];
                if (!Fits(l)) return Damaged();
                Take(l & 15);
                const unsigned code = l >> 4;
                if (Count < LengthExtra[code]) return Damaged();
                const unsigned length = LengthBase[code] + Take(LengthExtra[code]);
                if (length == EndLength) {
                    Flush();
                    return dcOk;
                }
                const unsigned d = t.Distances.Entry[Bits & ((1u << DistanceBits) - 1)];
                if (!Fits(d)) return Damaged();
                Take(d & 15);
                // Matches of two bytes have 2 low distance bits, so they reach back at most 63 * 4
                // + 3 + 1 = 256. With 6 low bits the farthest is 63 * 64 + 63 + 1 = 4096, which is
                // History.
                const unsigned low = length == 2 ? 2 : dictionaryBits;
                if (Count < static_cast<int>(low)) return Damaged();
                const std::size_t distance = ((d >> 4) << low) + Take(low) + 1;
                // Next alone is not the length of the text, because Flush moves the history to the
                // front. The bytes written plus those pending are.
                if (distance > Produced + (Next - Flushed)) return Damaged();
                Copy(distance, length);
            }
            // Keeps room for the next item, at most MaxLength bytes, so neither the literal store
            // nor Copy needs a bounds check.
            if (Next >= OutSize - EndLength) Flush();
        }
    }

private:
    // Appends at End, so callers leave room in In: a full buffer would count as the end of the
    // input. Once the end is seen, the read routine is not called again.
    bool FillInput() {
        if (InputEnded) return false;
        unsigned int size = static_cast<unsigned int>(InSize - End);
        const unsigned int got = size > 0 ? Read(reinterpret_cast<char*>(In + End), &size, Param) : 0;
        if (got == 0) {
            InputEnded = true;
            return false;
        }
        End += got;
        return true;
    }
    // At least 57 bits in hand, unless the input has ended.
    void Refill() {
        if (Count > 56) return;
        if (End - Pos >= 8) {
            uint64_t word;
            std::memcpy(&word, In + Pos, 8);
            Bits |= word << Count;
            // Counts just the whole bytes that fit. With 10 bits in hand, Pos moves by 53 >> 3 = 6
            // bytes and Count becomes 10 | 56 = 58. Bits of the seventh byte are already in Bits
            // above Count; the next refill puts the same values there again, which changes
            // nothing.
            Pos += static_cast<std::size_t>(63 - Count) >> 3;
            Count |= 56;
            return;
        }
        // Near the end of a block, byte by byte, so that no read goes past End.
        while (Count <= 56) {
            if (Pos == End) {   // the next block
                Pos = End = 0;
                if (!FillInput()) return;
                if (End >= 8) return Refill();
            }
            Bits |= static_cast<uint64_t>(In[Pos++]) << Count;
            Count += 8;
        }
    }
    // The caller checks Count first. Taking 0 bits gives 0, as for a length symbol without extra
    // bits.
    unsigned Take(unsigned n) {
        const unsigned v = static_cast<unsigned>(Bits & ((uint64_t{1} << n) - 1));
        Bits >>= n;
        Count -= static_cast<int>(n);
        return v;
    }
    // A table's entry is a code whose bits are all in hand.
    bool Fits(unsigned entry) const { return (entry & 15) != 0 && static_cast<int>(entry & 15) <= Count; }
    void Copy(std::size_t distance, unsigned length) {
        uint8_t* to = Out + Next;
        const uint8_t* from = to - distance;
        // From 8 bytes back, each chunk read is already complete. Nearer, the source overlaps what
        // is being written and must go byte by byte: distance 1 repeats the last byte length
        // times.
        if (distance >= 8) {
            for (unsigned i = 0; i < length; i += 8) std::memcpy(to + i, from + i, 8);
        } else {
            for (unsigned i = 0; i < length; ++i) to[i] = from[i];
        }
        Next += length;
    }
    // Writes what is not yet written, keeping the history for distances.
    bool Flush() {
        if (Next > Flushed) {
            unsigned int size = static_cast<unsigned int>(Next - Flushed);
            Write(reinterpret_cast<char*>(Out + Flushed), &size, Param);
            Produced += Next - Flushed;
        }
        if (Next > History) {
            // The two ranges overlap when Next is below twice History, hence memmove.
            std::memmove(Out, Out + Next - History, History);
            Next = History;
        }
        // The history kept has been written already and must not go out again.
        Flushed = Next;
        return true;
    }
    unsigned Damaged() {
        Flush();
        return dcDamaged;
    }

    TDclReadRoutine Read;
    TDclWriteRoutine Write;
    void* Param;
    uint8_t In[InSize];
    std::size_t Pos = 0, End = 0;
    bool InputEnded = false;
    // The next bit of the stream is bit 0. Just the low Count bits may be relied on.
    uint64_t Bits = 0;
    int Count = 0;
    uint8_t Out[OutSize + Slack];
    std::size_t Next = 0, Flushed = 0;   // the write position; the bytes before Flushed are written
    uint64_t Produced = 0;   // bytes written so far
};

}   // namespace

unsigned DecodeImploded(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, void* param) {
    // On the heap, as the two buffers take about 76 KB.
    auto decoder = std::make_unique<TDecoder>(readRoutine, writeRoutine, param);
    return decoder->Run();
}

}   // namespace dcl

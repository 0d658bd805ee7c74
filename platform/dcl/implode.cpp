// SPDX-License-Identifier: MIT
#include "platform/dcl/implode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/dcl/codes.h"

namespace dcl {
namespace {

constexpr int Block = 256 * 1024;   // input read at a time
constexpr int Lookahead = MaxLength + 1;   // the longest match and the lazy step
constexpr int Capacity = Block + 4096 + Lookahead;   // the block, the largest dictionary, the lookahead
constexpr int OutSize = 64 * 1024;
constexpr int HashBits = 15;
constexpr int MaxChain = 512;   // candidates tried at a position
constexpr int LazyLimit = 64;   // a match this long is taken at once
constexpr int None = -1;

struct TMatch {
    int Length = 0;
    int Distance = 0;
};

// Each code as it is put: the value, low bit first, and its count of bits.
struct TPut {
    uint32_t Bits;
    int Count;
};

class TEncoder {
public:
    TEncoder(TDclReadRoutine read, TDclWriteRoutine write, void* param, unsigned coding, unsigned dictionaryBits)
        : Read(read),
          Write(write),
          Param(param),
          DictionaryBits(static_cast<int>(dictionaryBits)),
          Window(64 << dictionaryBits) {
        const TCodes& c = Codes();
        for (int b = 0; b < 256; ++b)
            Literal[b] = coding == dcAscii ? TPut{uint32_t{c.Literal[b].Bits} << 1, c.Literal[b].Length + 1}
                                           : TPut{static_cast<uint32_t>(b) << 1, 9};
        for (int symbol = 0; symbol < 16; ++symbol)
            for (int extra = 0; extra < 1 << LengthExtra[symbol]; ++extra) {
                const TCode& code = c.Length[symbol];
                // The match's flag bit first, then the code and its extra bits.
                Length[LengthBase[symbol] + extra] = {
                    (1u | uint32_t{code.Bits} << 1 | static_cast<uint32_t>(extra) << (code.Length + 1)),
                    1 + code.Length + LengthExtra[symbol]};
            }
        std::fill(std::begin(Head), std::end(Head), None);
        std::fill(std::begin(PairHead), std::end(PairHead), None);
        Out[0] = static_cast<uint8_t>(coding);
        Out[1] = static_cast<uint8_t>(dictionaryBits);
        OutUsed = 2;
    }

    void Run() {
        Fill();
        TMatch current;
        bool known = false;   // current is the match at Pos already
        while (Pos < End) {
            if (!Ended && End - Pos < Lookahead) {
                Slide();
                Fill();
            }
            if (!known) current = Find(Pos);
            known = false;
            if (!Worth(current, Pos)) {
                PutLiteral(Pos++);
                continue;
            }
            if (current.Length < LazyLimit && Pos + 1 < End) {
                const TMatch next = Find(Pos + 1);
                if (Better(next, current, Pos)) {
                    PutLiteral(Pos++);
                    current = next;
                    known = true;
                    continue;
                }
            }
            PutMatch(current);
            Pos += current.Length;
        }
        Put(Length[EndLength]);
        Finish();
    }

private:
    // Reads until the buffer is full or the input ends.
    void Fill() {
        while (!Ended && End < Capacity) {
            unsigned int size = static_cast<unsigned int>(Capacity - End);
            const unsigned int got = Read(reinterpret_cast<char*>(Buf + End), &size, Param);
            if (got == 0) Ended = true;
            End += static_cast<int>(std::min<unsigned int>(got, static_cast<unsigned int>(Capacity - End)));
        }
    }
    // Drops what lies more than a dictionary behind Pos, moving the rest
    // and every position kept to the buffer's start.
    void Slide() {
        const int by = Pos - Window;
        if (by <= 0) return;
        std::memmove(Buf, Buf + by, static_cast<std::size_t>(End - by));
        std::memmove(Chain, Chain + by, static_cast<std::size_t>(Hashed - by) * sizeof Chain[0]);
        auto rebase = [by](int& at) { at = at >= by ? at - by : None; };
        std::for_each(std::begin(Head), std::end(Head), rebase);
        std::for_each(std::begin(PairHead), std::end(PairHead), rebase);
        std::for_each(Chain, Chain + Hashed - by, rebase);
        End -= by;
        Pos -= by;
        Hashed -= by;
    }

    static unsigned Hash(const uint8_t* p) {
        const uint32_t three = p[0] | p[1] << 8 | p[2] << 16;
        return (three * 2654435761u) >> (32 - HashBits);
    }
    static unsigned Pair(const uint8_t* p) { return p[0] << 8 | p[1]; }

    // Every position before at goes into the chains.
    void HashUpTo(int at) {
        for (; Hashed < at; ++Hashed) {
            if (Hashed + 2 < End) {
                int& head = Head[Hash(Buf + Hashed)];
                Chain[Hashed] = head;
                head = Hashed;
            } else {
                Chain[Hashed] = None;
            }
            if (Hashed + 1 < End) PairHead[Pair(Buf + Hashed)] = Hashed;
        }
    }

    int MatchLength(int from, int at, int most) const {
        int n = 0;
        while (n + 8 <= most) {
            uint64_t a, b;
            std::memcpy(&a, Buf + from + n, 8);
            std::memcpy(&b, Buf + at + n, 8);
            if (a != b) return n + __builtin_ctzll(a ^ b) / 8;
            n += 8;
        }
        while (n < most && Buf[from + n] == Buf[at + n]) ++n;
        return n;
    }

    // The longest match at at within the dictionary, the nearest of equals.
    TMatch Find(int at) {
        HashUpTo(at);
        TMatch best;
        const int most = std::min(static_cast<int>(MaxLength), End - at);
        if (most < static_cast<int>(MinLength)) return best;
        const int farthest = std::max(0, at - Window);
        if (most >= 3) {
            int tries = MaxChain;
            for (int from = Head[Hash(Buf + at)]; from >= farthest && tries-- > 0; from = Chain[from]) {
                if (Buf[from + best.Length] != Buf[at + best.Length]) continue;
                const int n = MatchLength(from, at, most);
                if (n > best.Length) {
                    best = {n, at - from};
                    if (n == most) break;
                }
            }
        }
        if (best.Length < 3) {
            const int from = PairHead[Pair(Buf + at)];
            best = from >= 0 && at - from <= 256 ? TMatch{2, at - from} : TMatch{};
        }
        return best;
    }

    int MatchCost(const TMatch& m) const {
        const int low = m.Length == 2 ? 2 : DictionaryBits;
        return Length[m.Length].Count + Codes().Distance[(m.Distance - 1) >> low].Length + low;
    }
    int LiteralCost(int from, int n) const {
        int bits = 0;
        for (int i = 0; i < n; ++i) bits += Literal[Buf[from + i]].Count;
        return bits;
    }
    // A match costs fewer bits than its bytes as literals; from four bytes
    // on it always does.
    bool Worth(const TMatch& m, int at) const {
        return m.Length >= 4 || (m.Length > 0 && MatchCost(m) < LiteralCost(at, m.Length));
    }
    // Whether a literal at at and then next beats current at at.
    bool Better(const TMatch& next, const TMatch& current, int at) const {
        if (!Worth(next, at + 1)) return false;
        return next.Length > current.Length;
    }

    void Put(TPut p) {
        BitBuffer |= uint64_t{p.Bits} << BitCount;
        BitCount += p.Count;
        if (BitCount >= 32) {
            const uint32_t word = static_cast<uint32_t>(BitBuffer);
            for (int i = 0; i < 4; ++i) Out[OutUsed++] = static_cast<uint8_t>(word >> 8 * i);
            BitBuffer >>= 32;
            BitCount -= 32;
            if (OutUsed > OutSize - 8) FlushOut();
        }
    }
    void PutLiteral(int at) { Put(Literal[Buf[at]]); }
    void PutMatch(const TMatch& m) {
        Put(Length[m.Length]);
        const int low = m.Length == 2 ? 2 : DictionaryBits;
        const unsigned d = static_cast<unsigned>(m.Distance - 1);
        const TCode& code = Codes().Distance[d >> low];
        Put({code.Bits | (d & ((1u << low) - 1)) << code.Length, code.Length + low});
    }
    void FlushOut() {
        unsigned int size = static_cast<unsigned int>(OutUsed);
        Write(reinterpret_cast<char*>(Out), &size, Param);
        Written += OutUsed;
        OutUsed = 0;
    }
    // The last bits to a whole byte; at least five bytes in all.
    void Finish() {
        for (; BitCount > 0; BitCount -= 8, BitBuffer >>= 8) Out[OutUsed++] = static_cast<uint8_t>(BitBuffer);
        while (Written + OutUsed < 5) Out[OutUsed++] = 0;
        FlushOut();
    }

    TDclReadRoutine Read;
    TDclWriteRoutine Write;
    void* Param;
    const int DictionaryBits;
    const int Window;
    TPut Literal[256];
    TPut Length[EndLength + 1] = {};
    uint8_t Buf[Capacity + 8] = {};
    int End = 0, Pos = 0, Hashed = 0;
    bool Ended = false;
    int Head[1 << HashBits];
    int PairHead[1 << 16];
    int Chain[Capacity];   // the position before each with the same hash
    uint8_t Out[OutSize];
    int OutUsed = 0;
    long long Written = 0;
    uint64_t BitBuffer = 0;
    int BitCount = 0;
};

}   // namespace

unsigned EncodeImploded(TDclReadRoutine readRoutine, TDclWriteRoutine writeRoutine, void* param, unsigned coding,
                        unsigned dictionaryBytes) {
    unsigned bits = 0;
    switch (dictionaryBytes) {
    case 1024: bits = 4; break;
    case 2048: bits = 5; break;
    case 4096: bits = 6; break;
    default: return dcInvalidDictionary;
    }
    if (coding != dcBinary && coding != dcAscii) return dcInvalidCoding;
    auto encoder = std::make_unique<TEncoder>(readRoutine, writeRoutine, param, coding, bits);
    encoder->Run();
    return dcOk;
}

}   // namespace dcl

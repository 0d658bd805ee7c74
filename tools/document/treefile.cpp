// SPDX-License-Identifier: MIT
#include "tools/document/treefile.h"

#include <cstdint>

namespace {

// Turns a book plan into a flat run of bytes and back. SaveTree pushes the plan's fields through
// TWriter, which appends them to one string; LoadTree pulls them through TReader, which eats its
// view from the front. Nothing in the bytes names a field, so both sides must handle the same
// fields in the same order, and a change to one needs the same change in the other. Blocks nest,
// so both classes recurse through their Blocks method.
constexpr std::string_view Mark = "QSRTREE1";
// Bounds the recursion of TReader::Blocks, so that deeply nested input cannot use up the stack.
// The top list is depth 0, and a list at depth 256 is still read.
constexpr int MaxDepth = 256;

class TWriter {
public:
    std::string Out;
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
    void Number(uint64_t n) {
        while (n >= 0x80) Out += static_cast<char>(n | 0x80), n >>= 7;
        Out += static_cast<char>(n);
    }
    void Text(std::string_view s) {
        Number(s.size());
        Out.append(s);
    }
    void Inline(const TText& t) {
        Text(t.Text);
        Number(t.Notes.size());
        for (const TNoteMark& m : t.Notes) Number(m.At), Number(m.Note);
    }
    void Blocks(const std::vector<TBlock>& blocks) {
        Number(blocks.size());
        for (const TBlock& b : blocks) {
            Out += static_cast<char>(b.Kind);
            Out += static_cast<char>(b.Style);
            Out += static_cast<char>(b.Tight);
            // Cast to 32 bits first: a negative int widened straight to 64 bits would be refused
            // by the reader's Small. -1 goes out as FFFFFFFF and is cast back to -1.
            Number(static_cast<uint32_t>(b.Level));
            Number(static_cast<uint32_t>(b.Number));
            Inline(b.Text);
            Blocks(b.Kids);
        }
    }
};

class TReader {
public:
    explicit TReader(std::string_view in) : In(in) {}
    bool Number(uint64_t& n) {
        n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (In.empty()) return false;
            const auto b = static_cast<unsigned char>(In.front());
            In.remove_prefix(1);
            n |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        // Ten bytes have been read and the last still announces another, which no 64-bit number
        // needs.
        return false;
    }
    bool Count(std::size_t& n) {   // a count can never pass the bytes left
        uint64_t v = 0;
        // Each counted item takes at least one byte, so no valid count is refused, and a damaged
        // one cannot make the callers' resize ask for huge memory.
        if (!Number(v) || v > In.size()) return false;
        n = static_cast<std::size_t>(v);
        return true;
    }
    bool Small(uint32_t& n) {
        uint64_t v = 0;
        if (!Number(v) || v > 0xFFFFFFFFu) return false;
        n = static_cast<uint32_t>(v);
        return true;
    }
    bool Text(std::string& s) {
        std::size_t n = 0;
        if (!Count(n)) return false;
        s.assign(In.substr(0, n));
        In.remove_prefix(n);
        return true;
    }
    bool Byte(uint8_t& b) {
        if (In.empty()) return false;
        b = static_cast<uint8_t>(In.front());
        In.remove_prefix(1);
        return true;
    }
    bool Inline(TText& t) {
        std::size_t n = 0;
        if (!Text(t.Text) || !Count(n)) return false;
        t.Notes.resize(n);
        for (TNoteMark& m : t.Notes)
            if (!Small(m.At) || !Small(m.Note)) return false;
        return true;
    }
    bool Blocks(std::vector<TBlock>& blocks, int depth = 0) {
        std::size_t n = 0;
        if (depth > MaxDepth || !Count(n)) return false;
        blocks.resize(n);
        for (TBlock& b : blocks) {
            uint8_t kind = 0, tight = 0;
            uint32_t level = 0, number = 0;
            // The kind is checked before it is cast, so no value above bkFileStart reaches the
            // tree. The reads follow the order of TWriter::Blocks.
            if (!Byte(kind) || kind > bkFileStart || !Byte(b.Style) || !Byte(tight) || !Small(level) ||
                !Small(number) || !Inline(b.Text) || !Blocks(b.Kids, depth + 1))
                return false;
            b.Kind = static_cast<TBlockKind>(kind);
            b.Tight = tight != 0;
            b.Level = static_cast<int>(level);
            b.Number = static_cast<int32_t>(number);
        }
        return true;
    }
    bool Done() const { return In.empty(); }

private:
    std::string_view In;
};

}   // namespace

std::string SaveTree(const TBookPlan& plan) {
    TWriter w;
    w.Out.append(Mark);
    const TDocument& d = plan.Doc;
    w.Text(d.Title);
    w.Text(d.Date);
    w.Number(d.Authors.size());
    for (const std::string& a : d.Authors) w.Text(a);
    w.Number(static_cast<uint32_t>(plan.ChapterLevel));
    w.Number(plan.Parts);
    w.Number(plan.Chapters.size());
    for (const TChapterPlan& c : plan.Chapters) {
        w.Number(c.Begin);
        w.Number(c.End);
        w.Number(c.Titles.size());
        for (const std::string& t : c.Titles) w.Text(t);
    }
    w.Blocks(d.Blocks);
    w.Number(d.Notes.size());
    for (const auto& note : d.Notes) w.Blocks(note);
    // Out is a member, not a local variable, so without the move it would be copied.
    return std::move(w.Out);
}

bool LoadTree(std::string_view bytes, TBookPlan& plan) {
    if (bytes.substr(0, Mark.size()) != Mark) return false;
    TReader r(bytes.substr(Mark.size()));
    // Filled in place of plan, which stays untouched when any later check fails.
    TBookPlan p;
    TDocument& d = p.Doc;
    std::size_t n = 0;
    uint32_t level = 0;
    uint64_t parts = 0;
    if (!r.Text(d.Title) || !r.Text(d.Date) || !r.Count(n)) return false;
    d.Authors.resize(n);
    for (std::string& a : d.Authors)
        if (!r.Text(a)) return false;
    if (!r.Small(level) || !r.Number(parts) || !r.Count(n)) return false;
    p.ChapterLevel = static_cast<int>(level);
    p.Parts = static_cast<std::size_t>(parts);
    p.Chapters.resize(n);
    for (TChapterPlan& c : p.Chapters) {
        if (!r.Small(c.Begin) || !r.Small(c.End) || !r.Count(n)) return false;
        c.Titles.resize(n);
        for (std::string& t : c.Titles)
            if (!r.Text(t)) return false;
    }
    if (!r.Blocks(d.Blocks) || !r.Count(n)) return false;
    d.Notes.resize(n);
    for (auto& note : d.Notes)
        if (!r.Blocks(note)) return false;
    // Bytes left over mean the data is not ours, and a plan needs at least one chapter.
    if (!r.Done() || p.Chapters.empty()) return false;
    // Chapters come before the blocks in the bytes, so their ranges can be checked only now. End
    // is one past the last block, hence it may equal the block count.
    for (const TChapterPlan& c : p.Chapters)
        if (c.Begin > c.End || c.End > d.Blocks.size()) return false;
    plan = std::move(p);
    return true;
}

// SPDX-License-Identifier: MIT
// TLineCollection: a chapter's lines in file order. Each item is a string
// of 1 to 255 characters (a length byte and the characters), or null for an
// empty line, which takes no storage. In a UTF-8 chapter a line may hold
// more bytes (up to MaxUtf8LineBytes); such a line's length byte says 255
// and its true length is kept aside, as few lines have it. The list owns its strings: they live
// in its own blocks of 64 KiB, filled one after the other, so a long chapter
// costs a few dozen allocations instead of one a line. The blocks go back
// to the heap once every string handed out has been freed (FreeAll, or the
// list's end). It holds up to MaxChapterLines lines, the most the bookmark
// record's 16-bit scroll offsets can address.
//
// ReadText fills the list from a file without copying the text: each block
// is read straight from the file, and a line's characters stay where the
// read put them, with its length byte written over the byte before them
// (the line end of the line before, or a spare byte at a block's start).
// Only a line that runs past a block's end is moved, to the next block, and
// the characters past a line's 255th (its 255th column in UTF-8) are
// squeezed out. The block size is a
// constructor argument so that tests can put block ends anywhere in short
// texts; the reader uses 64 KiB, and asks before every read whether memory
// runs low.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "book/text/booklimits.h"
#include "platform/tv/system/collection.h"

namespace dos {
class TFile;
}

// What ReadText found besides the lines.
struct TTextRead {
    int Error = 0;   // a read error's DOS code (the text ends there), 0 otherwise
    int Longest = 0;   // columns of the longest line (display columns in UTF-8)
    bool TooLong = false;   // the text has more than MaxChapterLines lines
};

class TLineCollection : public TCollection {
public:
    static constexpr std::size_t DefaultBlockSize = 64 * 1024;
    static constexpr std::size_t MinBlockSize = 512;

    // blockSize is at least MinBlockSize.
    TLineCollection(int aLimit, int aDelta, std::size_t blockSize = DefaultBlockSize);
    ~TLineCollection() override { FreeAll(); }
    void FreeItem(void* item) override;

    // The lines are UTF-8 (the file opened with the mark), else code page 437.
    bool Utf8 = false;

    // A string of the line's characters (cut by the rules of Utf8) in the
    // list's storage, null when empty.
    void* NewLine(std::string_view text);
    // The bytes of line i (empty for a null item or an index out of range).
    std::string_view LineAt(int i) const;

    // Appends the lines of an open file's text by the rules of
    // book/textlines.h: the same lines SplitFile gives a TLineSplitter, and
    // the same ends. keepGoing (when given) is asked before every read and
    // false stops at the line reached; so does a read error, or a line
    // past MaxChapterLines (TooLong). Each read fills the rest of a block.
    // Utf8 tells afterwards whether the file opened with the UTF-8 mark.
    TTextRead ReadText(dos::TFile& file, bool (*keepGoing)() = nullptr);

private:
    // A block of at least bytes (and BlockSize).
    uint8_t* NewBlock(std::size_t bytes = 0);
    // The item for the n bytes at chars, with chars[-1] free for its length.
    void* Item(uint8_t* chars, std::size_t n);
    // Inserts n items, the limit raised when they do not fit: to as many
    // lines as foreseen when at bytes of a file of fileSize (0: unknown)
    // have given them.
    void Append(void* const* items, int n, uint64_t at, int64_t fileSize);

    const std::size_t BlockSize;
    // A block's rest too small to read into: a line cut to 255 characters
    // that goes on would otherwise be read a few bytes at a time.
    const std::size_t MinRead;
    std::vector<std::unique_ptr<uint8_t[]>> Blocks;
    std::size_t LastSize = 0;   // bytes of the last block
    std::size_t Used = 0;   // bytes taken of the last block
    int Strings = 0;   // handed out and not yet freed
    std::unordered_map<const void*, uint16_t> LongLines;   // the lengths of items that hold more than 255 bytes
};

// TLineCollection: a chapter's lines in file order. Each item is a string
// of 1 to 255 characters (a length byte and the characters), or null for an
// empty line, which takes no storage. The list owns its strings: they live
// in its own blocks of 64 KiB, filled one after the other, so a long chapter
// costs a few dozen allocations instead of one a line. The blocks go back
// to the heap once every string handed out has been freed (FreeAll, or the
// list's end). It holds up to MaxChapterLines lines, the most the bookmark
// record's 16-bit scroll offsets can address.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>
#include "platform/tv/collection.h"

constexpr int MaxChapterLines = 32767;

class TLineCollection : public TCollection {
public:
    TLineCollection(int aLimit, int aDelta) : TCollection(aLimit, aDelta, MaxChapterLines) {}
    ~TLineCollection() override { FreeAll(); }
    void FreeItem(void* item) override;

    // A string of the line's characters (cut to 255) in the list's storage,
    // null when empty.
    void* NewLine(std::string_view text);
    // The text of line i (empty for a null item or an index out of range).
    std::string_view LineAt(int i) const;

private:
    static constexpr std::size_t BlockSize = 64 * 1024;
    std::vector<std::unique_ptr<uint8_t[]>> Blocks;
    std::size_t Used = BlockSize;   // bytes taken of the last block
    int Strings = 0;                // handed out and not yet freed
};

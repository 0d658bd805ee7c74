// TLineCollection: a chapter's lines in file order. Each item is a heap
// string of 1 to 255 characters (a length byte and the characters), or null
// for an empty line, which takes no storage. The list owns its strings.
// It holds up to MaxChapterLines lines, the most the bookmark record's
// 16-bit scroll offsets can address.
#pragma once
#include <string_view>
#include "platform/tv/collection.h"

constexpr int MaxChapterLines = 32767;

class TLineCollection : public TCollection {
public:
    TLineCollection(int aLimit, int aDelta) : TCollection(aLimit, aDelta, MaxChapterLines) {}
    ~TLineCollection() override { FreeAll(); }
    void FreeItem(void* item) override;

    // A heap string of the line's characters (cut to 255), null when empty.
    static void* NewLine(std::string_view text);
    // The text of line i (empty for a null item or an index out of range).
    std::string_view LineAt(int i) const;
};

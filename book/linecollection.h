// TLineCollection: a chapter's lines in file order. Each item is a heap
// string of 1 to 255 characters (a length byte and the characters), or null
// for an empty line, which takes no storage. The list owns its strings.
#pragma once
#include <string_view>
#include <vector>

class TLineCollection {
public:
    TLineCollection(int aLimit, int aDelta);
    virtual ~TLineCollection();
    TLineCollection(const TLineCollection&) = delete;
    TLineCollection& operator=(const TLineCollection&) = delete;

    int Count = 0;
    void* At(int index) const { return Items[index]; }
    void Insert(void* item);
    void SetLimit(int aLimit);
    void FreeAll();
    virtual void FreeItem(void* item);

    // A heap string of the line's characters (cut to 255), null when empty.
    static void* NewLine(std::string_view text);
    // The text of line i (empty for a null item or an index out of range).
    std::string_view LineAt(int i) const;

private:
    std::vector<void*> Items;
    int Delta;
};

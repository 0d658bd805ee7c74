// SPDX-License-Identifier: MIT
#include "platform/tv/system/collection.h"

#include <algorithm>
#include "platform/dos/dos.h"

// Keeps item pointers in a vector of Limit slots, of which the first Count are in use. Insertion
// asks SetLimit for room, while removal only lowers Count and leaves Limit alone. SetLimit clamps
// to Count..MaxSize, so it may grow by less than asked; the inserting methods therefore test the
// room again before they write.
TCollection::TCollection(int aLimit, int aDelta, int aMaxSize)
    : Delta(std::max(aDelta, 0)), MaxSize(std::max(aMaxSize, MaxCollectionSize)) {
    SetLimit(aLimit);
}

void TCollection::CheckIndex(int index, int count) const {
    if (index < 0 || index >= count) dos::RunError(dos::deCollectionOverflow);
}

void* TCollection::At(int index) const {
    CheckIndex(index, Count);
    return Items[index];
}

void TCollection::AtPut(int index, void* item) {
    CheckIndex(index, Count);
    Items[index] = item;
}

void TCollection::AtInsert(int index, void* item) {
    // Count + 1 lets index equal Count, which appends: with 3 items, 0 to 3 pass.
    CheckIndex(index, Count + 1);
    if (Count == Limit) SetLimit(Limit + Delta);
    if (Count == Limit) dos::RunError(dos::deCollectionOverflow);
    // Moves from the end down, since the ranges overlap and a forward copy would overwrite items
    // not yet moved.
    std::copy_backward(Items.begin() + index, Items.begin() + Count, Items.begin() + Count + 1);
    Items[index] = item;
    ++Count;
}

void TCollection::Insert(void* item) { AtInsert(Count, item); }

void TCollection::InsertMany(void* const* items, int n) {
    if (n <= 0) return;
    // With Count and Limit 10, Delta 5 and n 20, the limit becomes 30 rather than 15.
    if (Count + n > Limit) SetLimit(std::max(Count + n, Limit + Delta));
    if (Count + n > Limit) dos::RunError(dos::deCollectionOverflow);
    std::copy(items, items + n, Items.begin() + Count);
    Count += n;
}

void TCollection::AtDelete(int index) {
    CheckIndex(index, Count);
    std::copy(Items.begin() + index + 1, Items.begin() + Count, Items.begin() + index);
    --Count;
}

void TCollection::AtFree(int index) {
    void* item = At(index);
    // Taken out first, so FreeItem runs when the item's slot is already closed.
    AtDelete(index);
    FreeItem(item);
}

void TCollection::DeleteAll() { Count = 0; }

void TCollection::FreeAll() {
    for (int i = 0; i < Count; ++i) FreeItem(Items[i]);
    Count = 0;
}

void TCollection::FreeItem(void*) {}

int TCollection::IndexOf(const void* item) const {
    for (int i = 0; i < Count; ++i)
        if (Items[i] == item) return i;
    return -1;
}

void TCollection::SetLimit(int aLimit) {
    aLimit = std::clamp(aLimit, Count, MaxSize);
    if (aLimit == Limit) return;
    Items.resize(static_cast<std::size_t>(aLimit));
    Limit = aLimit;
}

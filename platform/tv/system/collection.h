// SPDX-License-Identifier: MIT
// TCollection: a growing array of untyped items. It grows by Delta items
// (0: it never grows) up to MaxSize, by default MaxCollectionSize; a
// constructor argument may raise that. Going past MaxSize is the collection
// overflow of the run-time stop (Runtime error 213), and so is an index
// outside 0..Count-1. The collection frees nothing itself: FreeItem is for
// collections that own their items (AtFree, FreeAll and the destructor call
// it), and by default lets the item be.
#pragma once
#include <vector>

const int MaxCollectionSize = 16380;

class TCollection {
public:
    TCollection(int aLimit, int aDelta, int aMaxSize = MaxCollectionSize);
    virtual ~TCollection() = default;   // a derived owner calls FreeAll in its own destructor
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count = 0;
    int Limit = 0;
    int Delta;
    int MaxSize;

    void* At(int index) const;
    void AtPut(int index, void* item);
    void AtInsert(int index, void* item);
    virtual void Insert(void* item);   // at the end
    // Appends n items at the end in one step, the limit grown once to fit.
    void InsertMany(void* const* items, int n);
    void AtDelete(int index);   // removes without freeing
    void AtFree(int index);
    void DeleteAll();
    void FreeAll();
    virtual void FreeItem(void* item);
    int IndexOf(const void* item) const;   // -1 when absent
    void SetLimit(int aLimit);

    template <class F>
    void ForEach(F action) const {
        for (int i = 0; i < Count; ++i) action(Items[i]);
    }
    template <class F>
    void* FirstThat(F test) const {
        for (int i = 0; i < Count; ++i)
            if (test(Items[i])) return Items[i];
        return nullptr;
    }

private:
    std::vector<void*> Items;
    void CheckIndex(int index, int count) const;
};

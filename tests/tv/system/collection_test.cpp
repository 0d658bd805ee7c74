// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include "platform/tv/system/collection.h"
#include "platform/tv/system/newstr.h"

namespace {

// A collection that owns strings made by NewStr.
struct TStrings : TCollection {
    TStrings(int limit, int delta, int max = MaxCollectionSize) : TCollection(limit, delta, max) {}
    // The items must be freed here: once the base destructor runs, a virtual call no longer
    // reaches this FreeItem.
    ~TStrings() override { FreeAll(); }
    void FreeItem(void* item) override {
        DisposeStr(static_cast<std::string*>(item));
        ++Freed;
    }
    // Works only for items with text, since NewStr gives null for an empty string.
    std::string Text(int i) const { return *static_cast<std::string*>(At(i)); }
    int Freed = 0;
};

TEST(Collection, InsertsDeletesAndGrowsByDelta) {
    TStrings c(2, 3);
    EXPECT_EQ(c.Limit, 2);
    c.Insert(NewStr("a"));
    c.Insert(NewStr("c"));
    // The third item finds the limit of 2 full, so it grows by the delta to 5, and "c" moves up to
    // make room.
    c.AtInsert(1, NewStr("b"));
    EXPECT_EQ(c.Count, 3);
    EXPECT_EQ(c.Limit, 5);
    EXPECT_EQ(c.Text(0) + c.Text(1) + c.Text(2), "abc");
    void* b = c.At(1);
    EXPECT_EQ(c.IndexOf(b), 1);
    c.AtDelete(1);   // removed, not freed
    EXPECT_EQ(c.IndexOf(b), -1);
    EXPECT_EQ(c.Freed, 0);
    EXPECT_EQ(c.Text(1), "c");
    // After AtDelete the item belongs to the caller, who has to dispose of it.
    DisposeStr(static_cast<std::string*>(b));
    c.AtFree(0);
    EXPECT_EQ(c.Freed, 1);
    EXPECT_EQ(c.Count, 1);
    c.FreeAll();
    // One from AtFree and one from FreeAll; "b" was disposed of directly and is not counted.
    EXPECT_EQ(c.Freed, 2);
    EXPECT_EQ(c.Count, 0);
}

TEST(Collection, LimitNeverBelowCountNorAboveMaximum) {
    TCollection c(0, 10);
    int items[5];
    for (int& i : items) c.Insert(&i);
    // A limit below the count would lose items, so 1 is raised to the 5 held.
    c.SetLimit(1);
    EXPECT_EQ(c.Limit, 5);
    c.SetLimit(1 << 30);
    EXPECT_EQ(c.Limit, MaxCollectionSize);
    TCollection big(0, 1, 100000);   // a raised maximum
    big.SetLimit(20000);
    EXPECT_EQ(big.Limit, 20000);
}

// InsertMany appends after the items there, growing the limit once.
TEST(Collection, InsertManyAppendsInOrder) {
    TCollection c(2, 3);
    int items[10];
    c.Insert(&items[0]);
    void* more[9];
    for (int i = 0; i < 9; ++i) more[i] = &items[i + 1];
    // Growing by steps of 3 from 2 would give 5, 8, 11; the limit of 10 shows it is set once to
    // the 1 + 9 items needed.
    c.InsertMany(more, 9);
    // Adding no items changes neither count nor limit.
    c.InsertMany(more, 0);
    ASSERT_EQ(c.Count, 10);
    EXPECT_EQ(c.Limit, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.At(i), &items[i]) << i;
}

TEST(CollectionDeathTest, OverflowIsRuntimeError213) {
    auto fill = [] {
        TCollection c(16, 1000);
        static int item;
        // The loop runs one past the maximum, so the last insert is the one that fails. The same
        // pointer is inserted each time, as duplicates are allowed.
        for (int i = 0; i <= MaxCollectionSize; ++i) c.Insert(&item);
    };
    EXPECT_EXIT(fill(), ::testing::ExitedWithCode(213), "Runtime error 213");
    // A collection that may not grow overflows at its first limit.
    auto noDelta = [] {
        TCollection c(2, 0);
        static int item;
        for (int i = 0; i < 3; ++i) c.Insert(&item);
    };
    EXPECT_EXIT(noDelta(), ::testing::ExitedWithCode(213), "Runtime error 213");
    auto badIndex = [] {
        TCollection c(2, 2);
        // The limit is 2 but the count is 0, so index 0 is already out of range.
        c.At(0);
    };
    EXPECT_EXIT(badIndex(), ::testing::ExitedWithCode(213), "Runtime error 213");
    auto manyPastTheMaximum = [] {
        TCollection c(0, 1);
        static void* items[MaxCollectionSize + 1];
        c.InsertMany(items, MaxCollectionSize + 1);
    };
    EXPECT_EXIT(manyPastTheMaximum(), ::testing::ExitedWithCode(213), "Runtime error 213");
}

TEST(NewStr, EmptyTextIsNull) {
    EXPECT_EQ(NewStr(""), nullptr);
    std::string* s = NewStr("text");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, "text");
    DisposeStr(s);
    // Null must be accepted, because it is what NewStr returns for empty text.
    DisposeStr(nullptr);
}

}   // namespace

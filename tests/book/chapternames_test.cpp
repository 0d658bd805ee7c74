// SPDX-License-Identifier: MIT
#include "book/chapternames.h"

#include <gtest/gtest.h>
#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "tests/book/bookstate.h"

namespace {

// Checks how MakeChapterFileName builds a name from CurrentChapter: three digits for 0 to 999, and
// no change to ChapterFileName outside that range. The tests write to the program's globals, so
// each keeps them in a TSavedState first.
TEST(MakeChapterFileName, NumbersTable) {
    TSavedState saved;
    KeepBookState(saved);
    struct {
        int16_t Chapter;
        const char* Expected;
    } cases[] = {
        {0, "GLIMWORT.000"},   {9, "GLIMWORT.009"}, {10, "GLIMWORT.010"}, {99, "GLIMWORT.099"}, {100, "GLIMWORT.100"},
        {999, "GLIMWORT.999"}, {-1, "KEPT"},        {1000, "KEPT"},       {-32768, "KEPT"},     {32767, "KEPT"},
    };
    for (const auto& c : cases) {
        // A marker set before each call; finding it afterwards proves the call wrote nothing.
        BookState.ChapterFileName = "KEPT";
        BookState.CurrentChapter = c.Chapter;
        MakeChapterFileName();
        EXPECT_EQ(BookState.ChapterFileName.View(), c.Expected) << c.Chapter;
    }
    BookState.CurrentChapter = 0;
    BookState.ChapterFileName = "";
}

TEST(MakeChapterFileName, TakesTheBaseOfThePatchedFirstChapter) {
    TSavedState saved;
    KeepBookState(saved);
    // Only the part before the dot is used, so chapter 42 becomes almanac.042.
    FirstChapterName = "almanac.000";
    BookState.CurrentChapter = 42;
    MakeChapterFileName();
    EXPECT_EQ(BookState.ChapterFileName.View(), "almanac.042");
}

}   // namespace

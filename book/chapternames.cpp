// SPDX-License-Identifier: MIT
#include "book/chapternames.h"

#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/paths.h"

// Chapter names are made by handing FirstChapterName's name part and a number to the two-argument
// ChapterName, and kept in BookState for the moves.
std::string ChapterName(int16_t chapter) { return ChapterName(NameOf(FirstChapterName.View()), chapter); }

void MakeChapterFileName() {
    if (BookState.CurrentChapter < 0 || BookState.CurrentChapter > MaxChapter) return;
    BookState.ChapterFileName = ChapterName(BookState.CurrentChapter);
}

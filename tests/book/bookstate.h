// SPDX-License-Identifier: MIT
// The book's globals (bookglobals.h, the patch block, the notices' delays)
// kept by a TSavedState, for every test that changes them.
#pragma once
#include "book/bookglobals.h"
#include "book/chapterdialogs.h"
#include "book/chapterwindow.h"
#include "book/expandchapter.h"
#include "book/patchblock.h"
#include "tests/harness/savedstate.h"

inline TSavedState& KeepBookState(TSavedState& saved) {
    return saved.Keep(BookState.CurrentChapter)
        .Keep(BookState.PreviousChapter)
        .Keep(BookState.ChapterInput)
        .Keep(BookState.ChapterFileName)
        .Keep(BookState.BookFileName)
        .Keep(BookState.BookmarkFileName)
        .Keep(ChapterWindow)
        .Keep(BookState.BookmarkRecord)
        .Keep(PatchBlock)
        .Keep(EscNoticeDelayMs)
        .Keep(LoadingNoticeDelayMs)
        .Keep(ChapterEverShown);
}

// SPDX-License-Identifier: MIT
// The book's shared state: one instance each, set at start-up by the entry
// and changed by the moves, the bookmark commands and the print jobs.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/dos/pstring.h"

class TChapterWindow;

// The bookmark file's one record, and the chapter viewers' scroll memory:
// every draw of a viewer stores its offsets here. The layout is the file's,
// little-endian, so the record is written and read as it stands in memory.
struct TBookmarkRecord {
    int16_t Chapter;
    int16_t ScrollX;
    int16_t ScrollY;
    TString<79> ChapterPath;   // full path, or relative to the bookmark file's directory
    uint8_t Reserved[10];
};
static_assert(std::endian::native == std::endian::little, "the record is stored as in memory");
static_assert(sizeof(TBookmarkRecord) == 96, "the bookmark record is 96 bytes");
static_assert(offsetof(TBookmarkRecord, Chapter) == 0);
static_assert(offsetof(TBookmarkRecord, ScrollX) == 2);
static_assert(offsetof(TBookmarkRecord, ScrollY) == 4);
static_assert(offsetof(TBookmarkRecord, ChapterPath) == 6);
static_assert(offsetof(TBookmarkRecord, Reserved) == 86);

// The open book as the book code asks it: one object for its state.
struct TBookState {
    int16_t CurrentChapter = 0;   // the chapter the front window shows
    int16_t PreviousChapter = 0;   // the number before the move under way
    TString<3> ChapterInput = "1";   // the Select Chapter input, kept between uses
    TString<79> ChapterFileName;   // bare name of the last move's chapter
    TString<79> BookFileName;   // bare name the chapter-0 window opens
    std::string BookmarkFileName;   // whole path, fixed at start-up
    TBookmarkRecord BookmarkRecord = {};
};
extern TBookState BookState;
extern TChapterWindow* ChapterWindow;   // the newest chapter window, or null

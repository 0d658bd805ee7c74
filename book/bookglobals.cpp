/*
 * Gives the book's shared state its storage and its values before any chapter opens.
 */
#include "book/bookglobals.h"

int16_t CurrentChapter = 0;
int16_t PreviousChapter = 0;
TString<3> ChapterInput = "1";
TString<79> ChapterFileName;
TString<79> BookFileName;
std::string BookmarkFileName;
TChapterWindow* ChapterWindow = nullptr;
TBookmarkRecord BookmarkRecord = {};

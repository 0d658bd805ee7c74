#include "book/bookglobals.h"

TBookState BookState;
TChapterWindow* ChapterWindow = nullptr;

// SPDX-License-Identifier: MIT
#include "book/bookglobals.h"

// Defines the one shared book state; no chapter window exists yet.
TBookState BookState;
TChapterWindow* ChapterWindow = nullptr;

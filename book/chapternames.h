// SPDX-License-Identifier: MIT
// Chapter file names: the first chapter's name with the chapter number as
// a three-digit extension (chapter 7 of GLIMWORT.000 is GLIMWORT.007).
#pragma once

#include <cstdint>
#include <string>
#include "book/text/booklimits.h"

// The file name of a chapter from 0 to MaxChapter.
std::string ChapterName(int16_t chapter);
// Sets ChapterFileName for CurrentChapter from FirstChapterName's name part.
// A number outside 0 to 999 leaves ChapterFileName as it was.
void MakeChapterFileName();

// SPDX-License-Identifier: MIT
// Find in the whole book: every chapter file from 0 upward in the current
// directory until the first missing number (the rule of Next Chapter),
// read by the same text rules as the chapter window; a compressed book's
// chapters are exploded on the way, without touching the work file. A line
// holding the text is one hit, at its first match. At most MaxListedHits
// are kept, in chapter and line order; the rest are only counted.
//
// In one thread the search reports its progress before every chapter,
// after every hit and before every block of a long chapter. With several
// (book/search/parallelsearch.h) the chapters are searched side by side and
// the calling thread reports about every 5 ms: More then counts every hit
// so far, Hits stays empty, and Chapter is the first chapter not yet done.
// Either way the search stops when the report says so, keeping the hits
// found before the place it had reached; and the hits are the same.
#pragma once
#include <string_view>
#include "book/search/bookhits.h"

// The threads a search of the whole book uses: one a processor, at most 16.
int SearchThreads();

TBookSearch SearchBook(std::string_view text, bool matchCase, const TSearchProgress& progress, int threads = 1);

// SPDX-License-Identifier: MIT
// The whole-book search by several threads (booksearch.h gives its rules):
// each worker takes the next chapter number not yet taken and searches that
// chapter alone; the calling thread meanwhile reports the progress about
// every 5 ms and asks the workers to stop when the report says so. The
// chapters' hits are then put together in chapter and line order, so the
// result is the one-thread search's to the hit.
//
// Each worker reads its chapters into a buffer of its own. They are not
// mapped into memory: on this kind of machine a mapping was never cheaper
// than the read (100 KB chapters searched by 15 threads took 5 to 8 times
// as long mapped, the maps and unmaps of all threads waiting on each
// other; 10 MB and 100 MB chapters took as long or longer).
//
// A chapter keeps only the hits that may still be listed: as many as the
// list holds less the hits of the chapters before it found so far (which
// only grow), so the book's memory stays near the list's whatever its hits.
#pragma once
#include "book/search/bookhits.h"

class TChapterMatcher;

TBookSearch SearchInParallel(const TChapterMatcher& matcher, const TSearchProgress& progress, int threads);

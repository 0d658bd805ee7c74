// Find in the whole book: every chapter file from 0 upward in the current
// directory until the first missing number (the rule of Next Chapter),
// read by the same text rules as the chapter window; a compressed book's
// chapters are exploded on the way, without touching the work file. A line holding the
// text is one hit, at its first match. At most MaxListedHits are kept; the
// rest are only counted. The search reports its progress before every
// chapter, after every hit and before every block of a long chapter, and
// stops when the report says so.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>
#include <string>

constexpr int MaxListedHits = 1000;

struct TBookHit {
    int16_t Chapter = 0;
    int Line = 0;          // from 0
    std::size_t Col = 0;   // where the match starts in the line
    std::string Text;      // the whole line
};

struct TBookSearch {
    std::vector<TBookHit> Hits;
    long More = 0;          // hits past the listed ones
    int16_t Chapter = 0;    // the chapter being searched, then the first missing one
    bool Stopped = false;   // the progress report asked to stop
};

// Returns false to stop the search.
using TSearchProgress = std::function<bool(const TBookSearch&)>;

TBookSearch SearchBook(std::string_view text, bool matchCase, const TSearchProgress& progress);


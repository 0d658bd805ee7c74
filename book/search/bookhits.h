// SPDX-License-Identifier: MIT
// What a search of the whole book finds: its hits in chapter and line
// order, at most MaxListedHits of them listed and the rest counted, and
// the progress report that it gives on the way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int MaxListedHits = 1000;

struct TBookHit {
    int16_t Chapter = 0;
    int Line = 0;   // from 0
    std::size_t Col = 0;   // where the match starts in the line, in bytes
    std::string Text;   // the whole line
    std::size_t Length = 0;   // the match's bytes in the line
    bool Utf8 = false;   // the line is UTF-8 (its chapter is), else code page 437
};

struct TBookSearch {
    std::vector<TBookHit> Hits;
    long More = 0;   // hits past the listed ones
    int16_t Chapter = 0;   // the chapter being searched, then the first missing one
    bool Stopped = false;   // the progress report asked to stop
};

// Returns false to stop the search.
using TSearchProgress = std::function<bool(const TBookSearch&)>;

// SPDX-License-Identifier: MIT
// Chapter 0's contents list (book/chaptertitles.h) on any bytes, split at
// line ends: its entries number the chapters from 1 in turn, each on lines
// of its own in order, and the first line of text has no blanks around it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "book/chaptertitles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
    }
    int last = -1;
    const std::vector<TContentsEntry> entries = MadeContents(lines);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TContentsEntry& e = entries[i];
        if (e.Chapter != static_cast<int>(i) + 1 || e.FirstLine <= last || e.LastLine < e.FirstLine ||
            e.LastLine >= static_cast<int>(lines.size()))
            __builtin_trap();
        last = e.LastLine;
    }
    const std::string first = FirstTextLine(text);
    if (!first.empty() &&
        (first.front() == ' ' || first.back() == ' ' || first.front() == '\t' || first.back() == '\t'))
        __builtin_trap();
    return 0;
}

// SPDX-License-Identifier: MIT
// The chapter text rules read the plain way, one byte at a time, for the
// fuzz targets to hold the fast readers against: CR ends a line and an LF
// right after it belongs to the line end; Ctrl-Z or the end ends the text;
// a line keeps 255 characters. After the UTF-8 mark a line keeps up to
// MaxUtf8LineBytes bytes and then its first 255 columns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "book/text/textlines.h"

inline std::vector<std::string> PlainLines(const uint8_t* p, std::size_t n, bool* utf8 = nullptr) {
    std::vector<std::string> lines;
    std::string line;
    bool inLine = false, afterCR = false;
    const bool marked = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
    if (utf8) *utf8 = marked;
    const std::size_t room = marked ? MaxUtf8LineBytes : 255;
    bool cut = false;
    auto kept = [&] { return marked ? line.substr(0, KeptUtf8(line, cut)) : line; };
    for (std::size_t i = marked ? 3 : 0; i < n; ++i) {
        const char c = static_cast<char>(p[i]);
        if (afterCR) {
            afterCR = false;
            if (c == '\n') continue;
        }
        if (c == '\x1A') break;
        if (c == '\r') {
            lines.push_back(kept());
            line.clear();
            cut = false;
            inLine = false;
            afterCR = true;
            continue;
        }
        inLine = true;
        if (line.size() < room) line += c;
        else cut = true;
    }
    if (inLine) lines.push_back(kept());
    return lines;
}

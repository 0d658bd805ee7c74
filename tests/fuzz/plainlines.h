// The chapter text rules read the plain way, one byte at a time, for the
// fuzz targets to hold the fast readers against: CR ends a line and an LF
// right after it belongs to the line end; Ctrl-Z or the end ends the text;
// a line keeps 255 characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> PlainLines(const uint8_t* p, std::size_t n) {
    std::vector<std::string> lines;
    std::string line;
    bool inLine = false, afterCR = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(p[i]);
        if (afterCR) {
            afterCR = false;
            if (c == '\n') continue;
        }
        if (c == '\x1A') break;
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
            inLine = false;
            afterCR = true;
            continue;
        }
        inLine = true;
        if (line.size() < 255) line += c;
    }
    if (inLine) lines.push_back(line);
    return lines;
}

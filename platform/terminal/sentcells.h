// SPDX-License-Identifier: MIT
// The cells of an update as the terminal can take them, for the screen
// writer. Half of a double-width character (its other half overwritten or
// clipped away) goes out as a blank. In a UTF-8 locale a character goes
// out as its UTF-8; in another, in the locale's character set where it
// holds it, else as its ASCII form without marks or "?", and a
// double-width one so replaced keeps its second cell as a blank. So every
// column stays where video memory has it and no byte the locale cannot
// show is sent.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/pc/video.h"

inline TScreenCell BlankCell(uint8_t attr) { return TScreenCell{' ', attr}; }

class TSentCells {
public:
    void Setup(bool utf8);
    // The cells of a width x height picture (stride cells a row) as they
    // go out, width cells a row; valid until the next call.
    const TScreenCell* Prepare(const TScreenCell* cells, int width, int height, int stride);
    // The bytes that show a text cell Prepare gave.
    std::string_view TextBytes(const TScreenCell& c) const;

private:
    TScreenCell Sendable(const TScreenCell& c);

    bool Utf8 = true;
    // Outside UTF-8: each character's bytes in the locale, empty where it has none.
    std::unordered_map<std::string, std::string> LocaleForms;
    std::vector<TScreenCell> Cells;
};

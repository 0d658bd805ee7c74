// SPDX-License-Identifier: MIT
// For the bookmake benchmarks: a text of pseudo-random paragraphs, and the
// measured child run (bench/childrun.h). Header only.
#pragma once
#include <ostream>
#include <string>
#include <vector>
#include "bench/childrun.h"

// Pseudo-random words, some of them beyond ASCII, in paragraphs of 200 to
// 800 characters, each one line, a blank line after; before each
// paragraph, heading(n) may put a line of its own (the n-th paragraph).
template <typename THeading>
void WriteParagraphs(std::ostream& out, std::size_t bytes, THeading heading) {
    static const char* const words[] = {"the",
                                        "keeper",
                                        "walked",
                                        "quay",
                                        "lantern",
                                        "harbour",
                                        "caf\u00E9",
                                        "na\u00EFve",
                                        "\u2014",
                                        "tide",
                                        "\u201Cbrine\u201D",
                                        "rope",
                                        "salt",
                                        "and",
                                        "of",
                                        "a",
                                        "ship",
                                        "came",
                                        "in",
                                        "at",
                                        "dawn",
                                        "gull",
                                        "Stra\u00DFe",
                                        "net"};
    unsigned seed = 12345;
    std::string para;
    for (std::size_t written = 0, n = 0; written < bytes; ++n) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = 200 + (seed >> 8) % 600;
        para = heading(n, written);
        while (para.size() < length) {
            seed = seed * 1103515245u + 12345u;
            para += words[(seed >> 10) % (sizeof words / sizeof *words)];
            para += ' ';
        }
        para.back() = '.';
        para += "\n\n";
        out << para;
        written += para.size();
    }
}

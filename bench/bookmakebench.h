// SPDX-License-Identifier: MIT
// For the bookmake benchmarks: a text of pseudo-random paragraphs, and the
// measured child run (bench/childrun.h). Header only.
#pragma once
#include <iterator>
#include <ostream>
#include <string>
#include <vector>
#include "bench/childrun.h"

// How WriteWordParagraphs ends its words: a blank after each, and a full
// stop in place of the paragraph's last blank.
struct TParagraphForm {
    bool Blanks = true;
    bool FullStop = true;
};

// Words picked pseudo-randomly (the same ones every run) into paragraphs of
// 200 to 800 bytes, each one line, a blank line after, until bytes are
// written; before each paragraph, heading(n, written) may put a line of its
// own (the n-th paragraph).
template <typename TWords, typename THeading>
void WriteWordParagraphs(std::ostream& out, std::size_t bytes, const TWords& words, TParagraphForm form,
                         THeading heading) {
    unsigned state = 12345;
    std::string para;
    for (std::size_t written = 0, n = 0; written < bytes; ++n) {
        state = state * 1103515245u + 12345u;
        const std::size_t length = 200 + (state >> 8) % 600;
        para = heading(n, written);
        while (para.size() < length) {
            state = state * 1103515245u + 12345u;
            para += words[(state >> 10) % std::size(words)];
            if (form.Blanks) para += ' ';
        }
        if (form.FullStop) para.back() = '.';
        para += "\n\n";
        out << para;
        written += para.size();
    }
}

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
    WriteWordParagraphs(out, bytes, words, {}, heading);
}

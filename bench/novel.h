// SPDX-License-Identifier: MIT
// The novel the benches of made books read: 30 chapters of 40 paragraphs
// of about 420 characters of words that do not repeat in a pattern, about
// 500 KB of Markdown with a title block.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

inline void WriteNovel(const std::filesystem::path& file) {
    static const char* const words[] = {"heron", "keeper",  "the",   "river", "of",     "lamp",  "and",    "a",
                                        "grey",  "morning", "quiet", "stone", "bridge", "over",  "water",  "she",
                                        "said",  "light",   "boat",  "reeds", "wind",   "north", "ledger", "house"};
    std::ofstream out(file);
    out << "---\ntitle: The Heron Keeper\nauthor: Ada Wren\ndate: 2026-12-21\n---\n\n";
    unsigned state = 12345;
    for (int c = 1; c <= 30; ++c) {
        out << "# Chapter " << c << "\n\n";
        for (int p = 0; p < 40; ++p) {
            std::string para;
            while (para.size() < 420) {
                state = state * 1103515245u + 12345u;
                para += words[(state >> 16) % (sizeof words / sizeof *words)];
                para += ' ';
            }
            para.back() = '.';
            out << para << "\n\n";
        }
    }
}

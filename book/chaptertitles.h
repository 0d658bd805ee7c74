// SPDX-License-Identifier: MIT
// The chapters' titles for the contents list. A book made by bookmake lists
// its chapters in chapter 0: a line "Contents", then one entry a chapter,
// "  N  title", a long title going on in lines of its own (two blanks in).
// Where chapter 0 holds such a list its titles are used; any chapter it
// does not name is titled by its file's first line with text in it, blanks
// around taken off. Chapters count from 0 up to the first number without a
// file in the current directory. In a compressed book only the start of
// each chapter is expanded, in memory; the work file is not touched.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TContentsEntry {
    int16_t Chapter;
    int FirstLine, LastLine;   // the lines of chapter 0 the entry takes
    std::string Title;
};

// The entries of bookmake's contents list in chapter 0's lines; none when
// they hold no such list.
std::vector<TContentsEntry> MadeContents(std::span<const std::string_view> lines);

// The first line of text with something besides blanks in it, blanks
// around taken off; "" when there is none. Lines end in CR LF (or LF alone);
// a UTF-8 byte-order mark at the start is not part of the text.
std::string FirstTextLine(std::string_view text);

// The book's chapters from 0, each by its title ("Chapter N" when it has
// none that can be read).
std::vector<std::string> ChapterTitles();

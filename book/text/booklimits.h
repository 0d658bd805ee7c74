// SPDX-License-Identifier: MIT
// The fixed shape of a book, which the reader and the tools that make books
// both keep to: how many chapters the three-digit extension names, how many
// lines a chapter holds, how much of a line is kept, and how a chapter file
// is named. Header only, so a tool can use it without linking
// the reader's libraries.
#pragma once
#include <string>
#include <string_view>

constexpr int MaxChapter = 999;   // the most three digits name: a book has chapters 0 to 999
constexpr int MaxChapterLines = 32767;   // the most the bookmark record's 16-bit scroll offsets address
constexpr int MaxLineLength = 255;   // a longer line keeps its first 255 characters (columns in UTF-8)
// The bytes a UTF-8 line keeps at most: 255 characters of the longest form.
// Only a line heavy with combining marks reaches it before its 255th column.
constexpr int MaxUtf8LineBytes = 4 * MaxLineLength;

// A chapter file's name: the name part, a dot and the chapter (0 to
// MaxChapter) in three digits, NAME.007.
inline std::string ChapterName(std::string_view name, int chapter) {
    const unsigned n = static_cast<unsigned>(chapter) % (MaxChapter + 1);
    const char ext[] = {'.', static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                        static_cast<char>('0' + n % 10)};
    return std::string(name) + std::string(ext, sizeof ext);
}

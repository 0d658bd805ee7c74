// SPDX-License-Identifier: MIT
// A row of cells being prepared for a view (see TScreenCell).
//
// The framework's strings are code page 437 text, one byte a cell, as the
// PC's were. A string that begins with the UTF-8 byte-order mark is UTF-8
// instead (the mark is not shown): a chapter title, a found line or a
// document's name in any script. Utf8Str makes one; the views that show
// outside text (list viewers, input lines, static texts, message boxes)
// take either kind, and MoveStr and MoveCStr draw either.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/pc/video.h"

const int maxViewWidth = 1024;

// Marks UTF-8 text for the framework (an empty text stays empty).
std::string Utf8Str(std::string_view utf8);
// True for a string so marked.
bool IsUtf8Str(std::string_view s);
// A marked string's text without the mark; s itself when it has none.
std::string_view Utf8Body(std::string_view s);
// The columns a string shows, of either kind.
int StrColumns(std::string_view s);

class TDrawBuffer {
public:
    TScreenCell Data[maxViewWidth];

    TDrawBuffer();
    // Each writes from column indent; count 0 or less writes nothing, and
    // nothing is written past the end of the buffer.
    void MoveChar(int indent, char c, uint8_t attr, int count);   // c 0: attribute only
    void MoveStr(int indent, std::string_view str, uint8_t attr);   // attr 0: characters only
    // "~" toggles between the low (normal) and high (highlight) byte of attrs.
    void MoveCStr(int indent, std::string_view str, uint16_t attrs);
    void MoveBuf(int indent, const void* source, uint8_t attr, int count);
    // UTF-8 text (unmarked) from column indent, leaving out its first skip
    // columns and writing at most limit: a double-width character cut by
    // either end shows as a blank. C0 controls and DEL are drawn as their
    // code page 437 glyphs, C1 controls and invalid bytes as U+FFFD.
    // Returns the columns written. attr 0: characters only.
    int MoveUtf8(int indent, std::string_view utf8, uint8_t attr, int skip = 0, int limit = maxViewWidth);
    void PutChar(int indent, char c);
    void PutAttribute(int indent, uint8_t attr);
};

// The number of characters a "~"-marked text shows.
int CStrLen(std::string_view s);

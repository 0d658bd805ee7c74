// SPDX-License-Identifier: MIT
// Writes a book's chapter files: NAME.000, NAME.001, ... each line ended by
// CR LF, a UTF-8 chapter opened by the UTF-8 mark, imploded when asked (the
// mark imploded with the rest). The book is made in a new directory beside the
// target, chapter by chapter as they come, and renamed to it only when every
// file is whole, so a failed or stopped run leaves no half-made book; the
// target must not exist yet.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "book/text/booklimits.h"
#include "platform/dcl/dcl.h"

struct TBookLayout {
    std::string Name = "GLIMWORT";   // the chapter files' name part, a DOS name of 1 to 8 characters
    bool Compress = false;
    unsigned Coding = dcl::dcAscii;
    unsigned Dict = 4096;
};

// before, when given, adds to the new directory before it is moved into
// place (a patched reader, say) and returns false with error set to stop.
using TBeforeMove = std::function<bool(const std::string& newDir, std::string& error)>;

class TBookWriter {
public:
    TBookWriter(const std::string& dir, const TBookLayout& layout) : Dir(dir), Layout(layout) {}
    ~TBookWriter();   // takes away the new directory unless the book was moved into place
    TBookWriter(const TBookWriter&) = delete;
    TBookWriter& operator=(const TBookWriter&) = delete;
    // Makes the new directory; false with error set when the target exists or it cannot be made.
    bool Begin(std::string& error);
    bool WriteChapter(std::size_t number, const std::vector<std::string>& lines, std::string& error, bool utf8 = false);
    bool Finish(std::string& error, const TBeforeMove& before = {});

private:
    std::string Dir, Temp;
    TBookLayout Layout;
    bool Moved = false;
};

// All chapters at once.
bool WriteBook(const std::string& dir, const std::vector<std::vector<std::string>>& chapters, const TBookLayout& layout,
               std::string& error, const TBeforeMove& before = {});

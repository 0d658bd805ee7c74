// Writes a book's chapter files: NAME.000, NAME.001, ... each line ended by
// CR LF, imploded when asked. The book is made in a new directory beside the
// target and renamed to it only when every file is whole, so a failed run
// leaves no half-made book; the target must not exist yet.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "book/booklimits.h"
#include "platform/dcl/dcl.h"

struct TBookLayout {
    std::string Name = "GLIMWORT";   // the chapter files' name part, a DOS name of 1 to 8 characters
    bool Compress = false;
    unsigned Coding = dcl::dcAscii;
    unsigned Dict = 4096;
};

// before, when given, adds to the new directory before it is moved into
// place (a patched reader, say) and returns false with error set to stop.
bool WriteBook(const std::string& dir, const std::vector<std::vector<std::string>>& chapters,
               const TBookLayout& layout, std::string& error,
               const std::function<bool(const std::string& newDir, std::string& error)>& before = {});

// Compressed chapters. A book set up with CompressedChapters stores every
// chapter imploded (platform/dcl/dcl.h has the format); before a chapter is
// read, ExpandChapter explodes it into the work file READER.WRK in the
// current directory, and the text is then read from there. The work file
// stays on disk and the next expansion replaces it.
//
// The expansion is written beside the work file under a temporary name and
// then renamed over it, so READER.WRK always holds one whole expansion: a
// failed write or a stop in the middle never leaves a part of a chapter in
// it. ExpandChapter shows nothing: its result tells the caller (the chapter
// viewer, printing) what to say.
#pragma once
#include <string>
#include <string_view>

// The work file's name; its full name is formed against the directory
// current at each expansion.
inline constexpr std::string_view WorkFileName = ".\\READER.WRK";

enum TExpandResult {
    erExpanded,       // the work file holds the whole chapter
    erDamaged,        // the work file holds what came before damage in the chapter (maybe nothing)
    erCannotOpen,     // the chapter could not be opened or expanded (no compression library),
                      // or the work file not be made
    erCannotWrite,    // a write of the work file failed (a full disk): it holds nothing new
};

// Expands the named chapter file and, whatever the result, replaces the
// name by the work file's full name.
TExpandResult ExpandChapter(std::string& fileName);

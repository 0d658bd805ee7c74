// SPDX-License-Identifier: MIT
// Compressed chapters. A book set up with CompressedChapters stores every
// chapter imploded (platform/dcl/dcl.h has the format). The chapter window
// expands a chapter straight into its lines while the same bytes go to the
// work file READER.WRK, in one pass; printing expands into the work file
// alone and reads that. The work file stays on disk and the next expansion
// replaces it.
//
// The work file lies in the current directory, or where that cannot take
// it (read-only, not the user's to write) in the user's own directory for
// the book (platform/dos/workplace.h). Each expansion is written under a
// temporary name of its own (made with O_EXCL, the process id in it) and
// renamed over READER.WRK only when whole, so READER.WRK always holds one
// whole expansion, and two readers in one book never take each other's
// text: each window holds what it expanded itself. A temporary file that a
// reader ended by a signal left behind is removed by the next expansion.
//
// The window's expansion stops as soon as the text passes the lines a
// window holds (MaxChapterLines), and once it has lasted a second its
// notice says "Esc stops" and Esc stops it; in both cases, and when memory
// runs low, the temporary file is removed and READER.WRK is left as it was.
// ExpandChapter and ExpandChapterLines show nothing but that notice: the
// result tells the caller (the chapter viewer, printing) what to say.
#pragma once
#include <string>
#include <string_view>

class TLineCollection;

// The work file's name; its place is found anew at each expansion.
inline constexpr std::string_view WorkFileName = ".\\READER.WRK";

enum TExpandResult {
    erExpanded,   // the work file holds the whole chapter
    erDamaged,   // the work file holds what came before damage in the chapter (maybe nothing)
    erCannotOpen,   // the chapter could not be opened, or the work file not be made
    erNoWorkPlace,   // no directory could be trusted with the work file: NoWorkPlaceText says why
    erCannotWrite,   // a write of the work file failed (a full disk): it holds nothing new
    erTooLong,   // the text passed MaxChapterLines lines: the work file holds nothing new
    erStopped,   // Esc stopped the expansion: likewise
    erLowMemory,   // memory ran low before the end: likewise, and nothing is said
};

// Expands the named chapter file into the work file and, whatever the
// result, replaces the name by the work file's full name.
TExpandResult ExpandChapter(std::string& fileName);

// The same for the chapter window: the text's lines are appended to lines
// by the rules of book/textlines.h as they are expanded, longest receives
// the columns of the longest. What lines holds after a result other
// than erExpanded or erDamaged is the caller's to drop.
TExpandResult ExpandChapterLines(std::string& fileName, TLineCollection& lines, int& longest);

// The notice's wait before it says that Esc stops the expansion.
extern int EscNoticeDelayMs;   // 1000

// The message for erNoWorkPlace, naming the place refused and the reason:
// "No place for the work file: /tmp/quirestack-reader-65534 belongs to another user."
std::string NoWorkPlaceText();

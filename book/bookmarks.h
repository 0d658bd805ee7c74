// SPDX-License-Identifier: MIT
// Bookmarks: one record in the bookmark file (BookmarkFileName, fixed at
// start-up) holding the chapter, the line at the top of its window and the
// chapter's directory.
//
// Restore reads the chapter from the book's own directory (the current one,
// where chapter 0 was read) when its file is there, else from the stored
// directory when it is there, else enters the stored directory as before
// (a missing one is warned of below). So a copied or renamed book keeps its
// place and never reads another book's file.
//
// The record keeps its 80-byte ChapterPath. A full path longer than its 79
// characters is stored relative to the bookmark file's directory when that
// fits; when even that is too long, Save shows an error box and writes
// nothing. Restore takes both forms, and DOS-style paths (a drive letter and
// backslashes) as far as their directory exists here: there are no drives,
// so the drive change does nothing.
//
// None of the three ends the program, and none destroys a bookmark:
// - Restore that cannot read a whole record (a short file, a ChapterPath
//   length above 79), cannot open the file or cannot enter the stored
//   directory shows a warning that names the file and says why, and the
//   reader goes on as if there were no bookmark (chapter 0 in the start
//   directory). The file is left as it is; the next Save replaces it. Read
//   access is enough to restore.
// - Save writes the new record, followed by the old file's further records,
//   into a new file beside the bookmark file, commits it to the disk and
//   renames it over the old one; on any failure the old file stays whole,
//   the new one is removed and an error box names the file and the reason.
// - Delete does nothing when there is no bookmark file; any other failure
//   is reported in the same kind of box.
// The bookmark file must be a regular file: a FIFO, a device or a directory
// of that name is never read, replaced or erased.
#pragma once
#include <string>
#include <string_view>
#include "book/bookglobals.h"

void SaveBookmark();
// Save without a box, for the end of the program: the sentence a box
// would show goes to why.
enum TSaveResult { srSaved, srPathTooLong, srNotWritten };
TSaveResult SaveBookmarkQuietly(std::string& why);
// The same for the place last shown, even while a move to another chapter
// is under way (the old window gone, the new one not yet there): for an end
// that cuts the move short. Nothing is saved before a chapter was shown.
TSaveResult SaveShownPlaceQuietly(std::string& why);
void DeleteBookmark();
void RestoreBookmark();   // at start-up, after the chapter-0 window is up

// The record at the start of a bookmark file's bytes: false when they do not
// hold a whole one (fewer than 96 bytes, or a ChapterPath length above 79).
bool DecodeBookmarkRecord(std::string_view bytes, TBookmarkRecord& record);
// The directory Restore enters for a decoded record: its ChapterPath's
// directory, a relative one taken from the bookmark file's directory; ""
// when the path names none.
std::string BookmarkDirectory(const TBookmarkRecord& record);

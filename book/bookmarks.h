// Bookmarks: one record in the bookmark file (BookmarkFileName, fixed at
// start-up) holding the chapter, the line at the top of its window and the
// chapter's directory.
//
// The record keeps its 80-byte ChapterPath. A full path longer than its 79
// characters is stored relative to the bookmark file's directory when that
// fits; when even that is too long, Save shows an error box and writes
// nothing. Restore takes both forms, and DOS-style paths (a drive letter and
// backslashes) as far as their directory exists here: there are no drives,
// so the drive change does nothing. A record shorter than 96 bytes or with a
// ChapterPath length above 79 is a failed read (run-time stop 100).
#pragma once

void SaveBookmark();
void DeleteBookmark();
void RestoreBookmark();   // at start-up, after the chapter-0 window is up

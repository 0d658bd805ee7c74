// SPDX-License-Identifier: MIT
// Where a book's bookmark file is. A book in a directory the user can write
// keeps it (BookmarkName, GLIMWORT.BMK) beside its chapters, as it always
// did. Two kinds of book keep it in the user's state directory instead
// (platform/dos/statedir.h), so that no cache clean-up and no read-only
// mount loses the place:
//   - a made book (reader FILE), under its cache key; a bookmark an older
//     reader left in the book's cache directory is moved there on first use;
//   - a book in a directory the user cannot write (one a package ships),
//     under the key of its directory; until a save there, the bookmark the
//     directory holds, if any, is the one restored, and F2 says where the
//     new one went.
// A relative ChapterPath in the record is from the book's directory, which
// is the bookmark file's own for a bookmark beside its book.
#pragma once
#include <string>

// For a made book, before OpenBook: its bookmark is kept under key, for the
// book's version (app/bookversions.h). A place saved by a newer version's
// reader is never overwritten by an older one's.
void KeepBookmarkInState(const std::string& key, int version = 0);

// At OpenBook, in the book's directory: sets BookmarkFileName.
void ChooseBookmarkFile();

// The file a place is restored from: BookmarkFileName, or, while that is
// missing, the bookmark beside the book.
std::string BookmarkSource();

// The directory a relative ChapterPath is from.
std::string BookmarkBase();

// True when the bookmark of a directory book goes to the state directory:
// the save tells the user where.
bool BookmarkAway();

// Before a save: makes and checks the state directory when the bookmark
// goes there. False with the reason in why (a newer version's place).
bool PrepareBookmarkDirectory(std::string& why);
// After a save: the place is now the book's version's.
void NoteBookmarkSaved();
// True when the place kept is a newer version's than this reader's book.
bool NewerPlaceKept();

// SPDX-License-Identifier: MIT
// The versions of a made book and the readers that have them open. A
// reader holds a shared lock on its book's lock file (.lock in the book's
// directory, so it covers everything the book holds) for as long as it
// runs. A book is replaced or removed only under the exclusive lock, which
// fails while any reader holds it: a book in use stays whole. So a new
// making of a document whose book is open goes beside it, as .NAME.next-XXXXXX,
// and is put in the book's place by the next start, or at the end of the
// last reader of the old one, whichever comes first. Versions that nobody
// reads and that are not the newest are removed then too.
//
// One reader at a time makes or places a document's versions (an exclusive
// lock on .NAME.lock beside them, there only while held): a second reader started meanwhile waits,
// and then finds the book the first made.
//
// Each version carries a number (the file "version"), one more than the
// newest before it, so that the place kept for the document can tell an
// older version's reader from a newer one's (book/bookmarkfile.h).
#pragma once
#include <functional>
#include <string>

// Waits until this reader alone makes or places the versions of the book
// at current (waiting() about every 100 ms meanwhile). The hold ends with
// EndMaking, or with the program.
void HoldMaking(const std::string& current, const std::function<void()>& waiting);
void EndMaking();

// The version of current whose made-from is stamp and that holds its first
// chapter, or "".
std::string FindVersion(const std::string& current, const std::string& stamp, const std::string& firstChapter);

// One more than the newest version's number.
int NextVersionNumber(const std::string& current);
int VersionNumber(const std::string& dir);
bool WriteVersionNumber(const std::string& dir, int number, std::string& error);

// Puts the version made at made in current's place unless a reader has
// current open, else beside it; returns where it now is ("" with error set
// when it could not be moved). Then removes the versions nobody reads but
// the one returned, and takes this reader's shared lock on it.
std::string PlaceVersion(const std::string& current, const std::string& made, std::string& error);

// At the end of the program: when this reader's book is the last one read
// of an older version, the newest version beside it takes its place now.
void LeaveVersion(const std::string& current);

// Books the reader makes itself of a document named on the command line
// (an EPUB, an HTML page, a DOCX ...), with bookmake's own code, so that one
// command opens any document as a book. Each document has a directory in
// the user's cache, quirestack-reader/NAME-HASH (its file name and a short
// hash of its absolute path, links resolved), holding the chapters and the
// work file as any book directory does (the bookmark is state: book/bookmarkfile.h), and "made-from", which records the
// document's path, size and modification time. The book is reused while
// these are the same; else it is made again in a scratch directory of the
// cache, the old book's bookmark copied in, and put in the old one's place
// only when whole. While it is made, before the terminal is taken, a line
// on standard error (when that is a terminal) tells the progress once the
// work has gone on for half a second; a failure prints bookmake's message
// and leaves nothing behind, and an ending signal stops the work (pandoc
// with it) and removes the scratch directory.
//
// A made book keeps the reader's place by itself: at the end of the
// program (Alt-X; the terminal's end, SIGTERM or SIGHUP while the reader
// waits for input) the place is saved as F2 saves it. A book in a directory of the user's
// own saves nothing at exit.
//
// The cache root, quirestack-reader, is used only as a private directory
// (platform/dos/privatedir.h): one another user made or linked there is
// refused with the reason before anything is read from it or written.
#pragma once
#include <string>

// Makes or finds the book of document and enters its directory. Returns -1
// to go on, or the exit code when the program is to end: 1 after a message
// on standard error, 128 + the signal when one stopped the work.
int EnterMadeBook(const std::string& document);

// At the end of the program: on a made book with a chapter open, saves the
// place. With quiet (the terminal is going) a failure is not shown in a box
// but returned as the message, "" otherwise; the ending signals are held
// then, so that the one that follows the end of input does not cut the save
// short. Only for the program's last moments.
std::string KeepMadeBookPlace(bool quiet);

// SPDX-License-Identifier: MIT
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
// program (Alt-X; the terminal's end, SIGTERM or SIGHUP, whatever the
// reader was doing) the place is saved as F2 saves it; a move to another
// chapter that the end cuts short keeps the place it left. A book in a directory of the user's
// own saves nothing at exit.
//
// The cache root, quirestack-reader, is used only as a private directory
// (platform/dos/privatedir.h): one another user made or linked there is
// refused with the reason before anything is read from it or written.
#pragma once
#include <cstdint>
#include <string>

// Makes or finds the book of document and enters its directory. Returns -1
// to go on, or the exit code when the program is to end: 1 after a message
// on standard error, 128 + the signal when one stopped the work.
// maxMemory bounds pandoc's memory (0: bookmake's default).
int EnterMadeBook(const std::string& document, uint64_t maxMemory = 0);

// Makes the book of what standard input holds (a pipe, a file sent in) in
// a scratch directory of the user's temporary directory, removed when the
// program ends however it ends, and enters it; the keys come from the
// terminal. No place is kept: the text has no name to find it by again.
// Returns as EnterMadeBook; 1 without reading anything when no terminal
// could show the book (the refusal said why).
int EnterPipedBook(uint64_t maxMemory);

// The most columns a made book is laid out at: -1 for the default (100,
// or the window when narrower), 0 for the window's whole width (at most
// 250), else that many (--width N).
extern int MadeBookWidthAsked;

// While the reader waits: when the chapter window's text width asks for
// another width than the made book on screen is laid out at, lays the book
// out at it (once for each width, kept in the cache) and shows the chapter
// again with the same words on its top line. Nothing for other books.
void FollowMadeBookWidth();

// Runs print (a print command) on the chapters laid out at 78 columns when
// the book is a made one, whatever the window's width; the window's width
// follows again after it.
void PrintMadeBookAt78(void (*print)());

// F2 and Alt-F2 on a made book: its place file (the chapter and the place
// in the document's text, in the state directory) written beside the
// bookmark, and removed with it. Nothing for other books.
void KeepMadeBookPlaceFile();
void ForgetMadeBookPlace();

// At the end of the program: on a made book with a chapter open, saves the
// place. With quiet (the terminal is going) a failure is not shown in a box
// but returned as the message, "" otherwise; the ending signals are held
// then, so that the one that follows the end of input does not cut the save
// short. Only for the program's last moments.
std::string KeepMadeBookPlace(bool quiet);

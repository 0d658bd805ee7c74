// The command line as a Linux user expects it, read before the terminal is
// touched: --help, -h and --version print and end the program; a directory
// argument becomes the current directory, so the book there (its chapters
// and its bookmark file) is the one read. The options MONO, BW and NOMOUSE
// are the application's own (app/options.h) and are passed over here, as
// are their DOS-style spellings (/MONO, -MONO), which the reader ignores.
// Any other argument starting with "-" is refused; a file that is no
// directory is a document whose book is made and entered (app/madebook.h);
// another word that names no directory is ignored, as the reader always did.
#pragma once

// The exit code when the program is to end now (0 after --help or
// --version, 2 for an unknown option or a second directory or file, 1 for
// a directory that cannot be entered or a book that cannot be made, 128 +
// the signal that stopped its making), else -1 to go on.
int HandleCommandLine(int argc, const char* const* argv);

// The text --help prints.
const char* UsageText();

// SPDX-License-Identifier: MIT
// The command line as a Linux user expects it, read before the terminal is
// touched, with the tools' parser (tools/common/commandline.h): --help, -h
// and --version print and end the program, "--" ends the options, and
// --max-memory SIZE bounds pandoc's memory for a document as bookmake's
// does. The option words MONO, BW, NOMOUSE and QUICK, in any case, are the
// application's own (app/options.h) and are passed over here, as are their
// DOS-style spellings (/MONO, -MONO), which the reader ignores.
//
// Of the other words, one that holds a "/" or a ".", or names something
// that exists, is a path: a directory becomes the current directory, so
// the book there is the one read; a file is a document whose book is made
// and entered (app/madebook.h); one that does not exist or cannot be read
// ends the program with its reason. Other words are ignored, as the reader
// always did. "-", or no path while standard input brings data (a pipe,
// COMMAND | reader, or a file sent in; not a terminal or /dev/null), makes
// the book of what standard input holds.
#pragma once

// The exit code when the program is to end now (0 after --help or
// --version, 2 for an unknown option or a second path, 1 for a path that
// cannot be read or entered or a book that cannot be made, 128 + the
// signal that stopped its making), else -1 to go on.
int HandleCommandLine(int argc, const char* const* argv);

// The text --help prints.
const char* UsageText();

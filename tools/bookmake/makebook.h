// SPDX-License-Identifier: MIT
// Making a book from a user's text or document: what bookmake does once its
// options are read, as a library call, so that the reader can make a book of
// a document itself with the same code. The text is read and its lines split
// into chapters (plaintext.h); a document's tree comes from pandoc
// (convert.h), is divided into chapters and laid out by our own layout
// (tools/document/bookplan.h), a title page first, each chapter in UTF-8;
// the chapter files are written into a new directory (bookwriter.h), which
// appears only when whole. Messages are bookmake's own sentence fragments, without the
// program's name, so each front end puts its own in front. The text passes
// through in blocks and lines, so memory does not grow with it. A front end
// that catches the ending signals first (platform/dos/process/endingsignals.h)
// has the work end at a stop with pandoc ended and nothing left behind
// ("stopped").
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <cstdint>
#include "tools/bookmake/bookwriter.h"
#include "tools/bookmake/convert.h"
#include "tools/bookmake/plaintext.h"

struct TMakeOptions {
    std::string Split;   // a chapter starts at each line matching this POSIX extended pattern
    std::string OutDir;   // the new book's directory, which must not exist yet
    std::string Text;   // the text or document to read
    std::string Reader;   // the reader a named or imploded book gets a patched copy of
    int Lines = 0;   // else a chapter every Lines lines (1000 for a plain text)
    bool Named = false;   // --name was given: the book needs a patched reader
    uint64_t MaxMemory = DefaultMaxMemory;   // pandoc's address space, 0 for no limit
    std::string MemoryOption;   // the program's option that sets it ("" for none), named in messages
    int Width = 78;   // a document's chapters are laid out at this width
    std::string TreeOut;   // else a document's tree is kept in this file too (tools/document/treefile.h)
    TCharset Charset = csAuto;   // each chapter's: code page 437 where it has every glyph
    TBookLayout Layout;
};

// What the work has reached, for a progress line.
enum TMakeStage { msReading, msConverting, msSplitting, msWriting };
using TMakeProgress = std::function<void(TMakeStage stage, std::size_t chaptersDone, std::size_t chapters)>;

struct TMakeReport {
    std::size_t Chapters = 0, Lines = 0;
    std::size_t Utf8Chapters = 0;   // of the chapters, those written in UTF-8
    bool Patched = false;   // a patched reader was put into the book
    TConversionReport Conversion;
};

enum TMakeResult { mrMade, mrUsage, mrFailed };

// Makes the book; mrUsage when the options cannot be used (a pattern that is
// no regular expression), mrFailed when the book could not be made; error
// holds the message then and no directory is left behind.
TMakeResult MakeBook(const TMakeOptions& options, TMakeReport& report, std::string& error,
                     const TMakeProgress& progress = {});

// SPDX-License-Identifier: MIT
// The documents bookmake reads besides plain text, through pandoc: EPUB,
// HTML, Markdown, DOCX, ODT, reStructuredText, LaTeX, FictionBook, DocBook,
// Org, MediaWiki, Textile, man pages, Jupyter notebooks and CSV tables.
// pandoc only reads: one run, `pandoc --sandbox -f FORMAT -t json`, a child
// process with an argument list (never a shell), in pandoc's sandbox (a
// document cannot pull other files of the machine in: an include, an
// image), within a memory limit of its own, and stopped by a stop signal
// (platform/dos/process/endingsignals.h). Its JSON becomes our document tree
// (tools/document/pandoctree.h), which our own layout lays out.
#pragma once
#include <cstdint>
#include <string>
#include "tools/document/doctree.h"

// The pandoc reader for a file: from its extension, else from its first
// bytes (a ZIP of an EPUB, DOCX or ODT; an HTML page; FictionBook, DocBook,
// a man page, a notebook). "plain" for plain text (a .txt file, or a file
// without extension); "" when neither tells.
std::string InputFormat(const std::string& path, const std::string& bytes);

// What people call the format, for messages ("EPUB", "DOCX").
std::string FormatName(const std::string& format);

// The kinds of document by their extensions, for messages and --help.
extern const char DocumentKinds[];

inline constexpr uint64_t DefaultMaxMemory = uint64_t(4) << 30;

struct TConvertOptions {
    uint64_t MaxMemory = DefaultMaxMemory;   // pandoc's address space, 0 for no limit
    std::string MemoryOption;   // the caller's option that sets it, for the message; "" for none
};

// Runs pandoc on path and reads its tree; false with error set (pandoc
// missing: which package to install; over the memory limit: the limit,
// and the option that raises it when there is one; pandoc failing or
// ended by a signal: its own message or the signal; stopped: "stopped").
bool ReadDocument(const std::string& path, const std::string& format, const TConvertOptions& options, TDocument& doc,
                  std::string& error);

// "4 GiB", "700 MiB": a memory size for messages.
std::string MemorySize(uint64_t bytes);

// The documents bookmake reads besides plain text, through pandoc: EPUB,
// HTML, Markdown, DOCX, ODT, reStructuredText and LaTeX become plain text
// (wrapped at 76 columns, so that indented tables fit) that the plain-text
// pipeline then makes into a book. One pandoc run per document, a child
// process with an argument list (never a shell), in pandoc's sandbox (a
// document cannot pull other files of the machine in: an include, an
// image), within a memory limit of its own, and stopped by a stop signal
// (stopsignal.h). Our filter (chapterfilter.h) marks the document's
// chapters and writes the title, authors and date first in the same run.
// The text comes out line by line as pandoc writes it, never whole.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The pandoc reader for a file: from its extension, else from its first
// bytes (a ZIP of an EPUB, DOCX or ODT; an HTML page). "plain" for plain
// text (a .txt file, or a file without extension); "" when neither tells.
std::string InputFormat(const std::string& path, const std::string& bytes);

// What people call the format, for messages ("EPUB", "DOCX").
std::string FormatName(const std::string& format);

inline constexpr uint64_t DefaultMaxMemory = uint64_t(4) << 30;

struct TDocumentInfo {
    std::string Title, Date;   // UTF-8; the title is the first heading where the document names none
    std::vector<std::string> Authors;
    std::vector<std::string> Contents;   // the chapters' titles, in order
    std::map<char32_t, int> Replaced;    // characters without a glyph, and how often they came
};

struct TConvertOptions {
    bool MarkChapters = true;               // else the text comes without chapter starts
    uint64_t MaxMemory = DefaultMaxMemory;  // pandoc's address space, 0 for no limit
    std::string MemoryOption;               // the caller's option that sets it, for the message; "" for none
};

// Each line of the text (UTF-8 read into characters, without its end), or
// the start of a chapter (chapter true, line empty); false with error set
// stops the conversion.
using TDocumentLine = std::function<bool(std::u32string_view line, bool chapter, std::string& error)>;

// Runs pandoc on path; false with error set (pandoc missing: which package
// to install; over the memory limit: which option raises it; pandoc
// failing: its own message; stopped: "stopped"). info is whole before the
// first line comes.
bool ConvertDocument(const std::string& path, const std::string& format, const TConvertOptions& options,
                     TDocumentInfo& info, const TDocumentLine& line, std::string& error);

// "4 GiB", "700 MiB": a memory size for messages.
std::string MemorySize(uint64_t bytes);

// The documents bookmake reads besides plain text, through pandoc: EPUB,
// HTML, Markdown, DOCX, ODT, reStructuredText and LaTeX become plain text
// (wrapped at 76 columns, so that indented tables fit) that the plain-text
// pipeline then makes into a book. pandoc runs as a child process with an argument list, never
// through a shell. A filter of ours marks every top-level heading of the
// document (the highest level it uses) so the book's chapters follow the
// document's, and footnotes come out at the end of their chapter.
#pragma once
#include <string>
#include <vector>

// The pandoc reader for a file: from its extension, else from its first
// bytes (a ZIP of an EPUB, DOCX or ODT; an HTML page). "plain" for plain
// text (a .txt file, or a file without extension); "" when neither tells.
std::string InputFormat(const std::string& path, const std::string& bytes);

// What people call the format, for messages ("EPUB", "DOCX").
std::string FormatName(const std::string& format);

// Marks the first line of every chapter in the converted text.
inline constexpr char ChapterMark[] = "@@BOOKMAKE-CHAPTER@@";

struct TConverted {
    std::string Text;                   // UTF-8, the chapters' headings marked
    std::string Title, Date;
    std::vector<std::string> Authors;
};

// Runs pandoc on path; false with error set (pandoc missing: which package
// to install; pandoc failing: its own message).
bool ConvertDocument(const std::string& path, const std::string& format, bool markChapters, TConverted& out,
                     std::string& error);

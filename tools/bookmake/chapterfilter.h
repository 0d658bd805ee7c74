// The Lua filter that pandoc runs on a document for bookmake, in the same
// run that lays the text out, walking the document as few times as it can:
//   - Chapters (when asked): an EPUB's spine documents when more than one
//     holds text; else the heading level a reader would call the chapters,
//     found by going down a level while one section of it holds most (over
//     three quarters) of the text. A level-1 heading holding only the mark
//     stands before each chapter, so footnotes end their own chapter.
//   - Characters without a code page 437 glyph take their plain form here,
//     before the layout, so a table's columns stay in line; how many of
//     each is reported.
//   - A link keeps a target outside the document after its text ("text
//     <URL>") when the two differ; HTML footnotes become notes again, and
//     the navigation lines of HTML generators and pandoc's own title block
//     are dropped.
//   - A front block first, one raw line a field: the title (else the first
//     heading; for ODT, the title block it opens with), the authors, the date (an ISO date or timestamp as "21
//     December 2026"), the chapters' titles, the characters replaced.
// The filter reads nothing but the document pandoc hands it.
#pragma once
#include <string>

// The marks of one run: a prefix no document can guess, then the field.
struct TFilterMarks {
    std::string Prefix;   // "@@BOOKMAKE-<token>-"
    std::string Chapter() const { return Prefix + "CHAPTER@@"; }
    std::string Field(const char* name) const { return Prefix + name + "@@"; }
};

TFilterMarks NewFilterMarks();

// The filter's text for a document of the pandoc format; divide: mark the
// document's chapters. For ODT, which keeps no title, short paragraphs that
// open the document and stand alone before its first heading are its
// title, authors and date.
std::string ChapterFilter(const TFilterMarks& marks, const std::string& format, bool divide);

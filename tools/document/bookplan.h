// SPDX-License-Identifier: MIT
// A document divided into a book's chapters, once, whatever the width it
// is laid out at later: chapter 0 is the title page (the title, authors,
// date and contents, then what comes before the first chapter), and each
// chapter a run of the document's blocks, which are laid out afresh at
// any width (tools/document/layout.h).
//   - The chapters: an EPUB's files when more than one holds text; else
//     the headings of the level a reader would call the chapters, found
//     by going down a level only past a wrapper (a level of at most three
//     sections of which one holds over three quarters of the text, such as
//     a page whose only h1 is its title). Headings inside lists and block
//     quotes count as headings of their level: such a list is opened, each
//     item in its place. A section of fewer than 10 lines at 78 columns is
//     joined to the chapter that follows it (at the end, the one before),
//     unless every section is that short.
//   - Lines are counted at 40 columns, the narrowest layout, so that no
//     chapter passes the reader's line limit at any width: a longer one is
//     divided at its own lower headings, failing that between blocks.
//   - Chapters past the 999th are joined into the last ones, in order, and
//     the contents says so.
//   - The title: the document's own; else a single top-level heading that
//     opens the document; else the file's name without its extension.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "tools/document/doctree.h"
#include "tools/document/layout.h"

struct TChapterPlan {
    uint32_t Begin = 0, End = 0;   // the blocks [Begin, End) of TBookPlan::Doc.Blocks
    std::vector<std::string> Titles;   // its title; more when parts of the document were joined into it
};

struct TBookPlan {
    TDocument Doc;   // its blocks as the chapters cut them
    int ChapterLevel = 1;   // the heading level of the chapters' titles
    std::vector<TChapterPlan> Chapters;   // [0]: what the title page shows after the contents
    std::size_t Parts = 0;   // chapters before any were joined
};

// Divides doc (taken) into chapters; format is pandoc's reader, stem the
// file's name without its extension.
TBookPlan PlanBook(TDocument doc, const std::string& format, const std::string& stem);

// The lines of chapter (0 the title page) laid out at width, its
// footnotes at its end.
TLines LayOutChapter(const TBookPlan& plan, std::size_t chapter, int width);

// The same as a chapter file's lines: each after margin blanks (where the
// line stays within a chapter's line), the UTF-8 byte-order mark first.
TLines ChapterFileLines(const TBookPlan& plan, std::size_t chapter, int width, int margin = 0);

// The lines' limit a chapter is divided at, below the reader's so that its
// footnotes fit too.
inline constexpr int ChapterLineBudget = 30000;

// A place in the document's text, the same at every width: a block of the
// document and the characters (blanks left out) of its lines before it.
struct TTextPlace {
    uint32_t Block = 0;
    uint32_t Chars = 0;
};

// The place of a chapter's line laid out at width, and the line of a place
// (the line that holds it) at another; the title page's lines stand for
// themselves.
TTextPlace PlaceOfLine(const TBookPlan& plan, std::size_t chapter, int width, int line);
int LineOfPlace(const TBookPlan& plan, std::size_t chapter, int width, TTextPlace place);

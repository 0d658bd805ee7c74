// SPDX-License-Identifier: MIT
// Our layout of a document's blocks (doctree.h) into the lines of a
// chapter at a width of 40 to 250 display columns, in UTF-8:
//   - paragraphs wrapped where the Unicode line-breaking rules allow, by
//     display columns (a double-width character takes two, a line never
//     ends inside a character), a word longer than the line cut where the
//     line is full;
//   - headings after a blank line, and underlined (= for the chapter's own
//     level, - for the level below);
//   - block quotes, lists and definitions indented, a list item's later
//     lines hanging under its first words; inner indents stop where the
//     text would get narrower than 20 columns;
//   - code as it stands (tabs to every 8th column), never wrapped;
//   - tables whose columns fit the width where they can, each cell wrapped
//     in its column, in line by display columns; a table that cannot fit
//     stays at its own width;
//   - footnotes as [1], [2] ..., laid out by Notes() at the chapter's end.
// No line passes MaxLineLength columns: a longer one (code, a table that
// cannot fit) goes on in the next line, so nothing is cut.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include "tools/document/doctree.h"

inline constexpr int MinLayoutWidth = 40, MaxLayoutWidth = 250;
// The narrowest text an indent leaves.
inline constexpr int MinTextWidth = 20;

using TLines = std::vector<std::string>;

class TLayout {
public:
    // width is kept to MinLayoutWidth .. MaxLayoutWidth; chapterLevel is
    // the heading level of the chapters' titles.
    TLayout(const TDocument& doc, int width, int chapterLevel = 1);
    int Width() const { return WidthAll; }
    // The blocks' lines, appended to out, a blank line between blocks;
    // starts, when given, gets the index in out of each block's first line.
    void Blocks(const TBlock* first, const TBlock* last, TLines& out, std::vector<uint32_t>* starts = nullptr);
    // The footnotes met since the last call, each "[n] text", after a
    // blank line; numbering starts again at 1 after it.
    void Notes(TLines& out);

    // A paragraph's text wrapped at width ('\n' a line break of its own).
    static void Wrap(std::string_view text, int width, TLines& out);
    // The widest run of text no line break may fall in.
    static int LongestUnbreakable(std::string_view text);

private:
    void Block(const TBlock& b, int width, TLines& out);
    void Sequence(const TBlock* first, const TBlock* last, int width, TLines& out,
                  std::vector<uint32_t>* starts = nullptr);
    void Indented(const std::vector<TBlock>& kids, int width, const std::string& first, TLines& out);
    void Heading(const TBlock& b, int width, TLines& out);
    void List(const TBlock& b, int width, TLines& out);
    void Table(const TBlock& b, int width, TLines& out);
    void Code(const std::string& text, TLines& out);
    std::string Marked(const TText& text);

    const TDocument& Doc;
    int WidthAll, ChapterLevel;
    int Indent = 0, Depth = 0, TableDepth = 0;
    std::vector<uint32_t> NoteOrder;   // the notes met, in the order of their numbers
};

// A line cut into pieces of at most columns display columns.
void SplitWide(std::string line, int columns, TLines& out);
// Display columns of a line (utext::Columns).
int LineColumns(std::string_view line);

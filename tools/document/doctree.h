// SPDX-License-Identifier: MIT
// A document's tree as bookmake and the reader keep it: the blocks pandoc
// reads (paragraphs, headings, lists, tables, code ...) with their inline
// text already reduced to what the layout shows, so the layout and the
// chapter division never look at pandoc's JSON again. Inline text is UTF-8
// with spaces collapsed; a hard line break is '\n'; a footnote is a mark
// at a byte of the text naming one of the document's notes, numbered per
// chapter only when laid out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TNoteMark {
    uint32_t At;   // the byte of the text the mark follows
    uint32_t Note;   // index into TDocument::Notes
};

struct TText {
    std::string Text;
    std::vector<TNoteMark> Notes;
    bool Empty() const { return Text.empty() && Notes.empty(); }
};

enum TBlockKind : uint8_t {
    bkPara,   // Text, wrapped
    bkLines,   // Text, each '\n' a line of its own (a poem, an address)
    bkCode,   // Text as it stands, never wrapped
    bkHeading,   // Level, Text
    bkQuote,   // Kids
    bkBullets,   // Kids: bkItem each
    bkNumbers,   // Number (the first), Style; Kids: bkItem each
    bkItem,   // Kids; Tight: no blank line between the items
    bkDefinitions,   // Kids: bkTerm each
    bkTerm,   // Text (the term); Kids: bkItem each (a definition)
    bkTable,   // Kids: bkRow each; Text: the caption
    bkRow,   // Level 1 for a head row; Kids: bkCell each
    bkCell,   // Style: the alignment; Kids
    bkRule,   // a horizontal rule
    bkDiv,   // Kids: a group of blocks
    bkFileStart,   // where one of an EPUB's files begins
};

// Number styles and cell alignments share Style.
enum TListStyle : uint8_t {
    lsDecimal,
    lsLowerAlpha,
    lsUpperAlpha,
    lsLowerRoman,
    lsUpperRoman,
    lsParenClose = 8,
    lsParens = 16
};
enum TAlign : uint8_t { alDefault, alLeft, alRight, alCenter };

struct TBlock {
    TBlockKind Kind = bkPara;
    uint8_t Style = 0;
    bool Tight = false;
    int Level = 0;
    int Number = 1;
    TText Text;
    std::vector<TBlock> Kids;
};

struct TDocument {
    std::string Title, Date;   // UTF-8, "" when the document names none
    std::vector<std::string> Authors;
    std::vector<TBlock> Blocks;
    std::vector<std::vector<TBlock>> Notes;
};

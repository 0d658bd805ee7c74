// SPDX-License-Identifier: MIT
// THelpTopic: one topic of a help file, its paragraphs and cross-references,
// laid out to a width. The paragraphs' texts, one after another, make the
// topic's text; a cross-reference names a run of it (Offset counts from 1)
// and the help context it leads to. A paragraph with Wrap set is wrapped at
// blanks to the width (a word longer than the width is cut); one without it
// keeps its lines as they stand. Within a paragraph 0Ah ends a line; every
// paragraph starts a new line, and an empty one is an empty line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct THelpCrossRef {
    uint16_t Ref;   // the help context it leads to
    int16_t Offset;   // of its text in the topic's text, from 1
    uint8_t Length;
};

// The longest text a topic may have: a cross-reference's offset must reach it.
const int maxTopicText = 32767;

class THelpTopic {
public:
    // False (and nothing added) when the text would pass maxTopicText.
    bool AddParagraph(std::string_view text, bool wrap);
    // False (and nothing added) when the reference lies outside the text.
    bool AddCrossRef(const THelpCrossRef& ref);

    int NumParagraphs() const { return static_cast<int>(Paragraphs.size()); }
    std::string_view Paragraph(int i) const;
    bool ParagraphWraps(int i) const { return Paragraphs[i].Wrap; }
    const std::vector<THelpCrossRef>& CrossRefs() const { return Refs; }
    const std::string& Text() const { return TextData; }

    // Lays the topic out to width columns (at least 1); the line calls below
    // read the last layout.
    void SetWidth(int width);
    int Width() const { return LayoutWidth; }
    int NumLines() const { return static_cast<int>(Lines.size()); }
    int LongestLine() const { return Longest; }
    std::string_view GetLine(int line) const;
    // The offset in the text (from 0) of the first character of a line.
    int LineStart(int line) const { return Lines[line].Start; }
    // The line on which cross-reference i begins and its column there.
    void CrossRefPlace(int i, int& line, int& column) const;
    // The cross-reference whose text holds the character at offset, or -1.
    int CrossRefAt(int offset) const;

private:
    struct TPara {
        int Start, Size;
        bool Wrap;
    };
    struct TLine {
        int Start, Length;
    };
    std::string TextData;
    std::vector<TPara> Paragraphs;
    std::vector<THelpCrossRef> Refs;
    std::vector<TLine> Lines;
    int LayoutWidth = 0;
    int Longest = 0;
    void WrapLine(int start, int length, bool wrap);
};

// SPDX-License-Identifier: MIT
#include "platform/tv/help/helptopic.h"

#include <algorithm>

// Keeps a topic's text in one string and describes paragraphs, lines and references as ranges of
// it. AddParagraph extends the string, and AddCrossRef accepts only ranges already in it, so text
// goes in before the references to it. SetWidth then cuts the paragraphs into Lines through
// WrapLine, and must run again after text is added, before lines are read.
bool THelpTopic::AddParagraph(std::string_view text, bool wrap) {
    if (text.size() > static_cast<std::size_t>(maxTopicText) - TextData.size()) return false;
    Paragraphs.push_back({static_cast<int>(TextData.size()), static_cast<int>(text.size()), wrap});
    TextData.append(text);
    LayoutWidth = 0;
    return true;
}

// Offset counts from 1, hence the subtraction: in a text of 10 characters, Offset 8 with Length 3
// just fits and Length 4 is refused.
bool THelpTopic::AddCrossRef(const THelpCrossRef& ref) {
    if (ref.Offset < 1 || ref.Length == 0 || ref.Offset - 1 + ref.Length > static_cast<int>(TextData.size()))
        return false;
    Refs.push_back(ref);
    return true;
}

std::string_view THelpTopic::Paragraph(int i) const {
    return std::string_view(TextData).substr(Paragraphs[i].Start, Paragraphs[i].Size);
}

void THelpTopic::WrapLine(int start, int length, bool wrap) {
    const int width = LayoutWidth;
    // The body runs at least once, so an empty stretch still yields an empty line.
    do {
        int take = length;
        if (wrap && length > width) {
            // The last blank that lets the line fit; else cut the word.
            take = width;
            // The search starts at width itself, since a blank just past a full line is a good
            // break. With width 10, "hello big world" breaks at 9, and the blank is skipped before
            // "world". Stopping above 0 keeps take positive, so the loop advances.
            for (int i = width; i > 0; --i)
                if (TextData[start + i] == ' ') {
                    take = i;
                    break;
                }
        }
        Lines.push_back({start, take});
        Longest = std::max(Longest, take);
        start += take;
        length -= take;
        if (wrap)
            while (length > 0 && TextData[start] == ' ') ++start, --length;
    } while (length > 0);
}

void THelpTopic::SetWidth(int width) {
    LayoutWidth = std::max(width, 1);
    Lines.clear();
    Longest = 0;
    for (const TPara& p : Paragraphs) {
        int start = p.Start;
        const int end = p.Start + p.Size;
        for (;;) {
            int stop = start;
            while (stop < end && TextData[stop] != '\n') ++stop;
            WrapLine(start, stop - start, p.Wrap);
            // Tested after wrapping, so a paragraph ending in a newline gets a final empty line.
            if (stop >= end) break;
            start = stop + 1;
        }
    }
}

std::string_view THelpTopic::GetLine(int line) const {
    if (line < 0 || line >= NumLines()) return {};
    return std::string_view(TextData).substr(Lines[line].Start, Lines[line].Length);
}

void THelpTopic::CrossRefPlace(int i, int& line, int& column) const {
    const int offset = Refs[i].Offset - 1;
    // The last line starting at or before the offset.
    auto it = std::upper_bound(Lines.begin(), Lines.end(), offset, [](int o, const TLine& l) { return o < l.Start; });
    line = it == Lines.begin() ? 0 : static_cast<int>(it - Lines.begin()) - 1;
    column = Lines.empty() ? 0 : offset - Lines[line].Start;
}

int THelpTopic::CrossRefAt(int offset) const {
    // Where references overlap, the one added first wins.
    for (std::size_t i = 0; i < Refs.size(); ++i)
        if (offset >= Refs[i].Offset - 1 && offset < Refs[i].Offset - 1 + Refs[i].Length) return static_cast<int>(i);
    return -1;
}

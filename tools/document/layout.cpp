// SPDX-License-Identifier: MIT
#include "tools/document/layout.h"

#include <algorithm>
#include "book/text/booklimits.h"
#include "platform/text/unicode.h"

namespace {

constexpr int MaxDepth = 48;   // deeper blocks are laid out without further indent
// Marked puts this zero-width character between a word and its note mark, where it forbids a line
// break. Emit takes it out again, so wrapped text has to leave through Emit.
constexpr std::string_view WordJoiner = "\u2060";

// A wrapped line, without the joiners that kept words together.
void Emit(std::string_view piece, TLines& out) {
    std::string line(piece);
    for (std::size_t at; (at = line.find(WordJoiner)) != std::string::npos;) line.erase(at, WordJoiner.size());
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(std::move(line));
}

// An empty line counts as blank too, since nothing but spaces is looked for.
bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

void TrimEnd(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Children's lines under a prefix: first before the first line, as many
// blanks before the rest.
void Prefixed(TLines& lines, const std::string& first, TLines& out) {
    // Counted in display columns rather than bytes, so the later lines stay in line under the
    // first even after a prefix that is not ASCII.
    const std::string rest(static_cast<std::size_t>(LineColumns(first)), ' ');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = (i == 0 ? first : rest) + lines[i];
        // A blank line between the children would otherwise become a line of indent blanks.
        TrimEnd(line);
        out.push_back(std::move(line));
    }
}

// Takes the largest value that still fits, again and again; with the subtractive pairs in the
// table, 14 gives x, then iv. The table must stay in falling order.
std::string Roman(int n, bool upper) {
    static const std::pair<int, const char*> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                        {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                        {5, "v"},    {4, "iv"},   {1, "i"}};
    std::string s;
    for (const auto& [value, text] : parts)
        while (n >= value) s += text, n -= value;
    if (upper)
        for (char& c : s) c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The low three bits of style choose the numerals, the bits 8 and 16 the punctuation. A number its
// numerals cannot write (zero, a negative one, a Roman one from 4000 up) is written in decimal.
std::string Marker(int n, uint8_t style) {
    std::string s;
    const int kind = style & 7;
    if ((kind == lsLowerRoman || kind == lsUpperRoman) && n > 0 && n < 4000) s = Roman(n, kind == lsUpperRoman);
    else if ((kind == lsLowerAlpha || kind == lsUpperAlpha) && n > 0) {
        // Letters have no zero, hence the k - 1: 26 gives z and stops, 27 gives a, then k = 1
        // gives another a in front: aa.
        for (int k = n; k > 0; k = (k - 1) / 26)
            s.insert(s.begin(), static_cast<char>((kind == lsUpperAlpha ? 'A' : 'a') + (k - 1) % 26));
    } else s = std::to_string(n);
    if (style & lsParens) return "(" + s + ")";
    return s + (style & lsParenClose ? ")" : ".");
}

}   // namespace

int LineColumns(std::string_view line) {
    bool ascii = true;
    for (char c : line) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    return ascii ? static_cast<int>(line.size()) : utext::Columns(line);
}

void SplitWide(std::string line, int columns, TLines& out) {
    // The byte count is tried first because it is cheap: a UTF-8 character has at least as many
    // bytes as columns, so a line short in bytes is short in columns. An empty line also leaves
    // here, as one empty line.
    if (static_cast<int>(line.size()) <= columns || LineColumns(line) <= columns) {
        out.push_back(std::move(line));
        return;
    }
    std::string_view rest(line);
    while (!rest.empty()) {
        std::size_t n = utext::FitColumns(rest, columns);
        // A cluster wider than columns is taken whole, or the loop would never advance.
        if (n == 0) n = utext::NextCluster(rest, 0);
        out.emplace_back(rest.substr(0, n));
        rest.remove_prefix(n);
    }
}

// Only a reference to doc is kept, so the document must outlive the layout.
TLayout::TLayout(const TDocument& doc, int width, int chapterLevel)
    : Doc(doc), WidthAll(std::clamp(width, MinLayoutWidth, MaxLayoutWidth)), ChapterLevel(chapterLevel) {}

// Fills each line greedily and goes back to the last allowed break when the next cluster does not
// fit. Empty text still gives one empty line, and so does a '\n' at the end.
void TLayout::Wrap(std::string_view text, int width, TLines& out) {
    width = std::max(width, 1);
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (static_cast<int>(line.size()) <= width || LineColumns(line) <= width) {
            Emit(line, out);
        } else {
            // Indexed by code point while the line is walked in bytes, which is why cp is counted
            // beside at.
            const std::vector<bool> breaks = utext::BreakOpportunities(utext::ToUtf32(line));
            std::size_t start = 0, at = 0, cp = 0, lastBreak = 0;
            int col = 0, colAtBreak = 0;
            while (at < line.size()) {
                const std::size_t next = utext::NextCluster(line, at);
                const std::string_view cluster = line.substr(at, next - at);
                // A break allowed before this cluster; col is kept with it, to know later how much
                // of the line lies after the break.
                if (cp > 0 && cp < breaks.size() && breaks[cp] && at > start) lastBreak = at, colAtBreak = col;
                const int w = cluster == " " ? 1 : utext::Columns(cluster);
                // A blank never starts a new line: it may hang past the width, and Emit trims it.
                // The test at > start lets a cluster wider than the whole width stand alone
                // instead of cutting an empty line.
                if (cluster != " " && col + w > width && at > start) {
                    std::size_t cut = lastBreak > start ? lastBreak : at;
                    Emit(line.substr(start, cut - start), out);
                    // What follows the break is already on the new line. With "one two" at width
                    // 6, the last o does not fit at col 6; the cut falls at 4, "one" goes out, and
                    // col becomes 2 for "tw".
                    col = cut == at ? 0 : col - colAtBreak;
                    start = cut;
                    lastBreak = start;
                }
                col += w;
                // A cluster can hold several code points, such as a letter and its combining
                // accent.
                for (std::size_t k = at; k < next; k += utext::Decode(line, k).Length) ++cp;
                at = next;
            }
            Emit(line.substr(start), out);
        }
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

// Adds up columns since the last allowed break. Blanks add nothing but do not end a run by
// themselves: "ab cde" gives 3.
int TLayout::LongestUnbreakable(std::string_view text) {
    int longest = 0;
    std::size_t line = 0;
    while (line <= text.size()) {
        std::size_t end = text.find('\n', line);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view l = text.substr(line, end - line);
        const std::vector<bool> breaks = utext::BreakOpportunities(utext::ToUtf32(l));
        int run = 0;
        std::size_t cp = 0;
        for (std::size_t at = 0; at < l.size();) {
            const utext::TDecoded d = utext::Decode(l, at);
            if (cp < breaks.size() && breaks[cp]) run = 0;
            if (d.Char != U' ') run += utext::CharColumns(d.Char) * !utext::IsZeroWidth(d.Char);
            longest = std::max(longest, run);
            at += d.Length;
            ++cp;
        }
        line = end + 1;
    }
    return longest;
}

// Besides building the text, this enters the notes in NoteOrder, so texts must be passed in
// reading order for the numbers to rise down the page.
std::string TLayout::Marked(const TText& text) {
    if (text.Notes.empty()) return text.Text;
    std::string s;
    std::size_t from = 0;
    for (const TNoteMark& m : text.Notes) {
        // A mark past the end is put at the end, which also keeps the last append within the text.
        const std::size_t at = std::min<std::size_t>(m.At, text.Text.size());
        // A mark lying before one already placed is written at the current position, so no text is
        // repeated.
        if (at >= from) s.append(text.Text, from, at - from), from = at;
        // A note met again (one that marks itself, or is marked twice) keeps
        // its number, so notes within notes can never number on for ever.
        std::size_t number = std::find(NoteOrder.begin(), NoteOrder.end(), m.Note) - NoteOrder.begin();
        if (number == NoteOrder.size()) NoteOrder.push_back(m.Note);
        s += WordJoiner;   // the mark stays with the word before it
        s += "[" + std::to_string(number + 1) + "]";
    }
    return s.append(text.Text, from, std::string::npos);
}

// Note numbers run on over several calls until Notes() is called.
void TLayout::Blocks(const TBlock* first, const TBlock* last, TLines& out, std::vector<uint32_t>* starts) {
    Sequence(first, last, WidthAll, out, starts);
}

void TLayout::Sequence(const TBlock* first, const TBlock* last, int width, TLines& out, std::vector<uint32_t>* starts) {
    // Lines already in out count as a block before the first one, so a blank line will part them.
    bool any = !out.empty() && !Blank(out.back());
    for (const TBlock* b = first; b != last; ++b) {
        // Shows nothing but still gets an entry, so that starts keeps one entry per block, at the
        // same index.
        if (b->Kind == bkFileStart) {
            if (starts) starts->push_back(static_cast<uint32_t>(out.size()));
            continue;
        }
        const std::size_t before = out.size();
        // A tight paragraph is followed directly by the next block.
        if (any && !(b > first && b[-1].Kind == bkPara && b[-1].Tight)) out.emplace_back();
        const std::size_t mark = out.size();
        Block(*b, width, out);
        if (out.size() == mark) out.resize(before);   // nothing shown: no blank for it
        else any = true;
        // The line after the separating blank: blocks of two lines and one line start at 0 and 3.
        if (starts) starts->push_back(static_cast<uint32_t>(out.size() == before ? before : mark));
    }
}

void TLayout::Indented(const std::vector<TBlock>& kids, int width, const std::string& first, TLines& out) {
    const int indent = LineColumns(first);
    const bool room = width - indent >= MinTextWidth && Depth < MaxDepth;
    // Laid out apart, so that Sequence sees no earlier lines and the prefix falls on the first
    // line of text, not on a blank.
    TLines inner;
    ++Depth;
    // Code measures its room from Indent, not from width, so this must follow the prefixes in
    // force and be undone afterwards.
    Indent += room ? indent : 0;
    Sequence(kids.data(), kids.data() + kids.size(), room ? width - indent : width, inner);
    Indent -= room ? indent : 0;
    --Depth;
    // An item without content still shows its marker.
    if (inner.empty()) inner.emplace_back();
    Prefixed(inner, room ? first : "", out);
}

void TLayout::Block(const TBlock& b, int width, TLines& out) {
    switch (b.Kind) {
    case bkPara: Wrap(Marked(b.Text), width, out); break;
    case bkLines: {
        TLines lines;
        Wrap(Marked(b.Text), width, lines);
        for (std::string& l : lines) out.push_back(std::move(l));
        break;
    }
    case bkCode: Code(b.Text.Text, out); break;
    case bkHeading: Heading(b, width, out); break;
    case bkQuote: Indented(b.Kids, width, "  ", out); break;
    case bkBullets:
    case bkNumbers: List(b, width, out); break;
    case bkDefinitions:
        for (const TBlock& term : b.Kids) {
            // The blank parts the terms; a definition follows its term directly.
            if (&term != &b.Kids.front()) out.emplace_back();
            Wrap(Marked(term.Text), width, out);
            for (const TBlock& def : term.Kids) Indented(def.Kids, width, "    ", out);
        }
        break;
    case bkTable: Table(b, width, out); break;
    case bkRule:
        out.emplace_back();
        for (int i = 0; i < width; ++i) out.back() += "\u2500";
        break;
    case bkDiv:
    case bkItem:
    case bkTerm:
    case bkRow:
    case bkCell: Sequence(b.Kids.data(), b.Kids.data() + b.Kids.size(), width, out); break;
    case bkFileStart: break;
    }
}

void TLayout::Heading(const TBlock& b, int width, TLines& out) {
    const std::size_t first = out.size();
    Wrap(Marked(b.Text), width, out);
    if (b.Level > ChapterLevel + 1) return;
    int wide = 0;
    // The underline is as long as the widest of the wrapped lines, not their sum.
    for (std::size_t i = first; i < out.size(); ++i) wide = std::max(wide, LineColumns(out[i]));
    if (wide > 0) out.emplace_back(static_cast<std::size_t>(wide), b.Level <= ChapterLevel ? '=' : '-');
}

void TLayout::List(const TBlock& b, int width, TLines& out) {
    static const char* const bullets[] = {"- ", "* ", "+ "};
    std::vector<std::string> markers;
    std::size_t wide = 0;
    for (std::size_t i = 0; i < b.Kids.size(); ++i) {
        // Changes with the nesting: "- " at depth 0, "* " at 1, "+ " at 2, then "- " again.
        markers.push_back(b.Kind == bkBullets ? bullets[Depth % 3]
                                              : Marker(b.Number + static_cast<int>(i), b.Style) + " ");
        // Bytes serve as columns here, as the markers are plain ASCII.
        wide = std::max(wide, markers.back().size());
    }
    for (std::size_t i = 0; i < b.Kids.size(); ++i) {
        if (i > 0 && !(b.Kids[i - 1].Tight && b.Kids[i].Tight)) out.emplace_back();
        // Markers are aligned at the right: beside "10. ", the ninth item gets " 9. ", and both
        // texts begin in the same column.
        Indented(b.Kids[i].Kids, width, std::string(wide - markers[i].size(), ' ') + markers[i], out);
    }
}

void TLayout::Code(const std::string& text, TLines& out) {
    // The limit is that of a line in the file less the indent, not the layout's width, so code may
    // run wider than the paragraphs around it.
    const int room = std::max(MaxLineLength - Indent, MinTextWidth);
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line;
        for (std::size_t i = from; i < end; ++i) {
            // Fills up to the next multiple of 8: after "abc" 5 blanks, at column 8 a full 8.
            if (text[i] == '\t') line.append(8 - LineColumns(line) % 8, ' ');
            else if (text[i] != '\r') line += text[i];
        }
        TrimEnd(line);
        SplitWide(std::move(line), room, out);
        from = end + 1;
        if (end == text.size()) break;
    }
    while (!out.empty() && out.back().empty() && text.size() > 0 && text.back() == '\n') out.pop_back();
}

void TLayout::Notes(TLines& out) {
    // A note's own notes are numbered on, after the rest.
    for (std::size_t i = 0; i < NoteOrder.size(); ++i) {
        // Copied, and the loop goes by index, because laying out a note can append to NoteOrder.
        const uint32_t note = NoteOrder[i];
        // A mark that names no note of the document is passed over; the others keep their numbers.
        if (note >= Doc.Notes.size()) continue;
        out.emplace_back();
        Indented(Doc.Notes[note], WidthAll, "[" + std::to_string(i + 1) + "] ", out);
    }
    NoteOrder.clear();
}

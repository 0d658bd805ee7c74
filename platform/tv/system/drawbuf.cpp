// SPDX-License-Identifier: MIT
#include "platform/tv/system/drawbuf.h"

#include <algorithm>
#include <array>
#include <cstring>
#include "platform/text/cp437.h"
#include "platform/text/unicode.h"

namespace {

// How many cells from indent fit into the buffer, at most count.
int Room(int indent, int count) {
    if (indent < 0 || indent >= maxViewWidth || count <= 0) return 0;
    // From indent 1020 a count of 10 gives 4, the cells left of 1024.
    return std::min(count, maxViewWidth - indent);
}

// Builds a new cell and carries over only the old attribute, and that only when attr is 0.
void SetChar(TScreenCell& cell, uint8_t c, uint8_t attr) { cell = TScreenCell{c, attr ? attr : cell.Attr}; }

// The cell that shows one cluster of valid or invalid UTF-8 (Wide not set).
TScreenCell ClusterCell(std::string_view cluster, uint8_t attr) {
    const utext::TDecoded first = utext::Decode(cluster, 0);
    const char32_t c = first.Char;
    // Only a cluster of one character can become a single code page byte; one with marks after its
    // base must keep its UTF-8 bytes in the cell's text.
    if (first.Length == cluster.size()) {
        if (c < 0x20 || c == 0x7F) return TScreenCell{static_cast<uint8_t>(c), attr};
        if (const int pc = UnicodeToCp437(c); pc >= 0 && first.Valid)
            return TScreenCell{static_cast<uint8_t>(pc), attr};
    }
    TScreenCell cell{'?', attr};
    std::size_t used = 0;
    // Copies the bytes whole or not at all, so a full cell never ends in the middle of a
    // character.
    auto add = [&](std::string_view bytes) {
        if (used + bytes.size() > sizeof cell.Text) return false;
        std::memcpy(cell.Text + used, bytes.data(), bytes.size());
        used += bytes.size();
        return true;
    };
    std::size_t at = 0;
    if (!first.Valid || (c >= 0x80 && c < 0xA0)) {
        add("\xEF\xBF\xBD");   // U+FFFD
        // Steps past the replaced character, so that marks following it are still added after the
        // U+FFFD.
        at = first.Length;
    } else if (utext::IsZeroWidth(c)) {
        add(" ");   // a mark without a base gets one of its own
    }
    // Whole characters, as many of the marks as the cell holds.
    while (at < cluster.size()) {
        const std::size_t n = utext::Decode(cluster, at).Length;
        if (!add(cluster.substr(at, n))) break;
        at += n;
    }
    return cell;
}

}   // namespace

std::string Utf8Str(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    std::string s(utext::ByteOrderMark);
    s += utf8;
    return s;
}

bool IsUtf8Str(std::string_view s) { return s.substr(0, utext::ByteOrderMark.size()) == utext::ByteOrderMark; }

std::string_view Utf8Body(std::string_view s) { return IsUtf8Str(s) ? s.substr(utext::ByteOrderMark.size()) : s; }

int StrColumns(std::string_view s) { return IsUtf8Str(s) ? utext::Columns(Utf8Body(s)) : static_cast<int>(s.size()); }

// Views make a buffer for every draw: it starts as one copy of a row of blanks.
TDrawBuffer::TDrawBuffer() {
    static const auto blanks = [] {
        std::array<TScreenCell, maxViewWidth> row;
        row.fill(TScreenCell{' ', 0x07});
        return row;
    }();
    std::memcpy(Data, blanks.data(), sizeof Data);
}

void TDrawBuffer::MoveChar(int indent, char c, uint8_t attr, int count) {
    int n = Room(indent, count);
    for (int i = indent; i < indent + n; ++i) {
        if (c != 0) SetChar(Data[i], static_cast<uint8_t>(c), attr);
        else if (attr != 0) Data[i].Attr = attr;
    }
    // Writing characters may leave half of a double-width one at either edge of the run. A change
    // of attribute alone cannot, so c 0 needs no mending.
    if (c != 0) MendWideEdges(Data, maxViewWidth, indent, indent + n);
}

void TDrawBuffer::MoveStr(int indent, std::string_view str, uint8_t attr) {
    if (IsUtf8Str(str)) {
        MoveUtf8(indent, Utf8Body(str), attr);
        return;
    }
    MoveBuf(indent, str.data(), attr, static_cast<int>(str.size()));
}

void TDrawBuffer::MoveCStr(int indent, std::string_view str, uint16_t attrs) {
    if (indent < 0) return;
    const bool utf8 = IsUtf8Str(str);
    str = Utf8Body(str);
    bool high = false;
    int x = indent;
    while (!str.empty() && x < maxViewWidth) {
        // Each tilde ends a run and flips the colour. With attrs 0x7470, "~F~ile" gives an empty
        // run, then F in 0x74, then ile in 0x70.
        const std::size_t tilde = str.find('~');
        const std::string_view run = str.substr(0, tilde);
        const uint8_t attr = high ? attrs >> 8 : attrs & 0xFF;
        if (utf8) {
            // Advances by the columns written, which may differ from the bytes in the run.
            x += MoveUtf8(x, run, attr);
        } else {
            const int n = Room(x, static_cast<int>(run.size()));
            // The attribute is stored as given: 0 does not keep the old one here, as it does in
            // SetChar.
            for (int i = 0; i < n; ++i) Data[x + i] = TScreenCell{static_cast<uint8_t>(run[i]), attr};
            MendWideEdges(Data, maxViewWidth, x, x + n);
            x += n;
        }
        if (tilde == std::string_view::npos) break;
        high = !high;
        str.remove_prefix(tilde + 1);
    }
}

void TDrawBuffer::MoveBuf(int indent, const void* source, uint8_t attr, int count) {
    int n = Room(indent, count);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    for (int i = 0; i < n; ++i) SetChar(Data[indent + i], s[i], attr);
    MendWideEdges(Data, maxViewWidth, indent, indent + n);
}

// Walks the text a cluster at a time with two counters: x is the buffer column to write next, col
// the text column reached. Skipped clusters move col alone, so the first one that shows lands at
// indent.
int TDrawBuffer::MoveUtf8(int indent, std::string_view utf8, uint8_t attr, int skip, int limit) {
    // An indent outside the buffer makes end equal to indent, so the loop does not run and the
    // result is 0.
    const int end = indent + Room(indent, limit);
    int x = indent, col = 0;
    for (std::size_t at = 0; at < utf8.size() && x < end;) {
        const std::size_t next = utext::NextCluster(utf8, at);
        const std::string_view cluster = utf8.substr(at, next - at);
        at = next;
        // With attr 0 the colour is read from the cell about to be replaced, so it must be taken
        // before the write.
        TScreenCell cell = ClusterCell(cluster, attr ? attr : Data[x].Attr);
        // A code page byte takes one column. A text cell is held to 1 or 2, so a mark without a
        // base, of no width itself, still gets a column.
        const int width = cell.IsText() ? std::clamp(utext::CharColumns(utext::Decode(cluster, 0).Char), 1, 2) : 1;
        const int from = col;
        col += width;
        if (col <= skip) continue;
        // With skip 1, a double-width character at text column 0 has only its right half in view;
        // with one column left before end, only its left half would fit. Either way one blank is
        // written.
        if (width == 2 && (from < skip || x + 1 >= end)) {
            // Cut by an edge: a blank in each column that shows.
            SetChar(Data[x], ' ', attr);
            ++x;
            continue;
        }
        if (width == 2) {
            cell.Wide = cwLead;
            // The test above has made sure that x + 1 is before end, so the second half stays
            // inside the limit and the buffer.
            Data[x + 1] = TScreenCell{' ', cell.Attr, cwTrail};
        }
        Data[x] = cell;
        x += width;
    }
    MendWideEdges(Data, maxViewWidth, indent, x);
    return x - indent;
}

void TDrawBuffer::PutChar(int indent, char c) {
    if (!Room(indent, 1)) return;
    // Attribute 0 makes SetChar keep the cell's colour.
    SetChar(Data[indent], static_cast<uint8_t>(c), 0);
    MendWideEdges(Data, maxViewWidth, indent, indent + 1);
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
    // Room serves as the bounds test here: it gives 1 inside the buffer and 0 outside.
    if (Room(indent, 1)) Data[indent].Attr = attr;
}

// StrColumns counts each tilde as a column, so they are taken off again: "~F~ile" is 6 - 2 = 4.
int CStrLen(std::string_view s) { return StrColumns(s) - static_cast<int>(std::count(s.begin(), s.end(), '~')); }

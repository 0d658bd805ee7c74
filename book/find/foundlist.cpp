// SPDX-License-Identifier: MIT
#include "book/find/foundlist.h"

#include <algorithm>
#include <limits>
#include "book/numbers.h"
#include "platform/text/unicode.h"
#include "platform/tv/group.h"
#include "platform/tv/system/drawbuf.h"

namespace {

const std::string_view Cut = "...";

// A line's columns and where it may be cut: a code page 437 line takes a
// column a byte; a UTF-8 line is measured in display columns and cut only
// between characters.
struct TLineMeasure {
    bool Utf8;

    std::size_t Columns(std::string_view s) const {
        return Utf8 ? static_cast<std::size_t>(utext::Columns(s)) : s.size();
    }
    // The bytes of the longest start of s within columns; used gets its columns.
    std::size_t Fit(std::string_view s, std::size_t columns, std::size_t* used = nullptr) const {
        std::size_t n = std::min(columns, s.size()), taken = n;
        if (Utf8) {
            int u = 0;
            n = utext::FitColumns(s, static_cast<int>(std::min<std::size_t>(columns, std::numeric_limits<int>::max())),
                                  &u);
            taken = static_cast<std::size_t>(u);
        }
        if (used) *used = taken;
        return n;
    }
    std::size_t Next(std::string_view s, std::size_t at) const { return Utf8 ? utext::NextCluster(s, at) : at + 1; }
};

}   // namespace

std::string Excerpt(std::string_view line, std::size_t col, std::size_t room, bool utf8) {
    const TLineMeasure measure{utf8};
    const std::size_t columns = measure.Columns(line);
    if (columns <= room) return std::string(line);
    if (room <= 2 * Cut.size()) {
        const std::string_view tail = line.substr(std::min(col, line.size()));
        return std::string(tail.substr(0, measure.Fit(tail, room)));
    }
    // The match a third of the way in, past the leading "..."; no further
    // than a full row from the line's end.
    const std::size_t before = std::max(Cut.size(), room / 3);
    const std::size_t at = measure.Columns(line.substr(0, std::min(col, line.size())));
    const std::size_t from = std::min(at > before ? at - before : 0, columns - room);
    std::string_view rest = line.substr(measure.Fit(line, from));
    std::string text;
    if (rest.size() < line.size()) {
        // At least the dots' columns go, a whole character at a time.
        std::size_t gone = 0, drop = measure.Fit(rest, Cut.size(), &gone);
        if (gone < Cut.size() && drop < rest.size()) drop = measure.Next(rest, drop);
        rest.remove_prefix(drop);
        text = Cut;
    }
    const std::size_t left = room - text.size();
    if (measure.Columns(rest) <= left) return text.append(rest);
    return text.append(rest.substr(0, measure.Fit(rest, left - Cut.size()))).append(Cut);
}

TFoundList::TFoundList(const TRect& bounds, TScrollBar* vScrollBar, const std::vector<TBookHit>& hits, long more)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Hits(hits), More(more) {
    SetRange(static_cast<int>(hits.size()) + (more > 0 ? 1 : 0));
}

std::string TFoundList::GetText(int item, int maxLen) {
    if (item < 0 || item >= Range) return {};
    // The row holds what the list shows of it (the list asks for more).
    const std::size_t width = std::max(0, std::min(maxLen, Size.X - 1));
    std::string row;
    if (static_cast<std::size_t>(item) >= Hits.size()) {
        row = std::to_string(More) + " more " + (More == 1 ? "hit" : "hits") + " not listed";
    } else {
        const TBookHit& h = Hits[item];
        row = "Chapter " + IntToStr(h.Chapter) + ", line " + std::to_string(h.Line + 1) + ": ";
        row += Excerpt(h.Text, h.Col, width > row.size() ? width - row.size() : 0, h.Utf8);
        row.resize(TLineMeasure{h.Utf8}.Fit(row, width));
        return h.Utf8 ? Utf8Str(row) : row;
    }
    if (row.size() > width) row.resize(width);
    return row;
}

void TFoundList::SelectItem(int item) {
    TListViewer::SelectItem(item);
    if (Owner && FocusedHit()) Owner->EndModal(cmOK);
}

const TBookHit* TFoundList::FocusedHit() const {
    return Focused >= 0 && static_cast<std::size_t>(Focused) < Hits.size() ? &Hits[Focused] : nullptr;
}

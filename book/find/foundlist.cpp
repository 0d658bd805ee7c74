// SPDX-License-Identifier: MIT
#include "book/find/foundlist.h"

#include <algorithm>
#include "book/numbers.h"
#include "platform/tv/group.h"

std::string Excerpt(std::string_view line, std::size_t col, std::size_t room) {
    if (line.size() <= room) return std::string(line);
    const std::string_view cut = "...";
    if (room <= 2 * cut.size()) return std::string(line.substr(std::min(col, line.size()), room));
    // The match a third of the way in, past the leading "..."; no further
    // than a full row from the line's end.
    const std::size_t before = std::max(cut.size(), room / 3);
    std::size_t from = col > before ? col - before : 0;
    from = std::min(from, line.size() - room);
    std::string text(line.substr(from, room));
    if (from > 0) text.replace(0, cut.size(), cut);
    if (from + room < line.size()) text.replace(room - cut.size(), cut.size(), cut);
    return text;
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
        row += Excerpt(h.Text, h.Col, width > row.size() ? width - row.size() : 0);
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

// SPDX-License-Identifier: MIT
#include "book/find/foundlist.h"

#include <algorithm>
#include "book/numbers.h"
#include "platform/text/unicode.h"
#include "platform/tv/group.h"
#include "platform/tv/system/drawbuf.h"

namespace {

const std::string_view Cut = "...";

std::string ExcerptUtf8(std::string_view line, std::size_t col, std::size_t room) {
    const auto columns = static_cast<std::size_t>(utext::Columns(line));
    const int fit = static_cast<int>(std::min<std::size_t>(room, maxViewWidth));
    if (columns <= room) return std::string(line);
    if (room <= 2 * Cut.size()) {
        const std::string_view tail = line.substr(std::min(col, line.size()));
        return std::string(tail.substr(0, utext::FitColumns(tail, fit)));
    }
    const std::size_t before = std::max(Cut.size(), room / 3);
    const auto at = static_cast<std::size_t>(utext::Columns(line.substr(0, std::min(col, line.size()))));
    const std::size_t fromColumn = std::min(at > before ? at - before : 0, columns - room);
    std::string_view rest = line.substr(utext::FitColumns(line, static_cast<int>(fromColumn)));
    std::string text;
    if (rest.size() < line.size()) {
        // At least the dots' columns go, a whole character at a time.
        int gone = 0;
        std::size_t drop = utext::FitColumns(rest, static_cast<int>(Cut.size()), &gone);
        if (gone < static_cast<int>(Cut.size()) && drop < rest.size()) drop = utext::NextCluster(rest, drop);
        rest.remove_prefix(drop);
        text = Cut;
    }
    const int left = fit - static_cast<int>(text.size());
    if (utext::Columns(rest) <= left) return text.append(rest);
    return text.append(rest.substr(0, utext::FitColumns(rest, left - static_cast<int>(Cut.size())))).append(Cut);
}

}   // namespace

std::string Excerpt(std::string_view line, std::size_t col, std::size_t room, bool utf8) {
    if (utf8) return ExcerptUtf8(line, col, room);
    if (line.size() <= room) return std::string(line);
    if (room <= 2 * Cut.size()) return std::string(line.substr(std::min(col, line.size()), room));
    // The match a third of the way in, past the leading "..."; no further
    // than a full row from the line's end.
    const std::size_t before = std::max(Cut.size(), room / 3);
    std::size_t from = col > before ? col - before : 0;
    from = std::min(from, line.size() - room);
    std::string text(line.substr(from, room));
    if (from > 0) text.replace(0, Cut.size(), Cut);
    if (from + room < line.size()) text.replace(room - Cut.size(), Cut.size(), Cut);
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
        row += Excerpt(h.Text, h.Col, width > row.size() ? width - row.size() : 0, h.Utf8);
        if (h.Utf8) return Utf8Str(row.substr(0, utext::FitColumns(row, static_cast<int>(width))));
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

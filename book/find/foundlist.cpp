/*
 * Turns the hits into list rows on demand and ends the dialog when one is chosen. Hits is a
 * reference, so the vector given to the constructor must outlive the list.
 */
#include "book/find/foundlist.h"

#include <algorithm>
#include "book/numbers.h"
#include "platform/tv/group.h"

TFoundList::TFoundList(const TRect& bounds, TScrollBar* vScrollBar, const std::vector<TBookHit>& hits, long more)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Hits(hits), More(more) {
    SetRange(static_cast<int>(hits.size()) + (more > 0 ? 1 : 0));
}

std::string TFoundList::GetText(int item, int maxLen) {
    if (item < 0 || item >= Range) return {};
    std::string row;
    if (static_cast<std::size_t>(item) >= Hits.size()) {
        row = std::to_string(More) + " more " + (More == 1 ? "hit" : "hits") + " not listed";
    } else {
        const TBookHit& h = Hits[item];
        row = "Chapter " + IntToStr(h.Chapter) + ", line " + std::to_string(h.Line + 1) + ": ";
        // The match stands a third of the way into what is left of the row.
        const std::size_t room = maxLen > static_cast<int>(row.size()) ? maxLen - row.size() : 0;
        // With maxLen 70 and a prefix of 22 characters, room is 48: a match at column 60 starts
        // the text at 44 and so stands 16 in, while one at column 10 shows the line from its
        // start. The min keeps substr from throwing on a column past the text.
        const std::size_t from = h.Col > room / 3 ? std::min(h.Col - room / 3, h.Text.size()) : 0;
        row += h.Text.substr(from);
    }
    if (static_cast<int>(row.size()) > maxLen) row.resize(std::max(maxLen, 0));
    return row;
}

void TFoundList::SelectItem(int item) {
    TListViewer::SelectItem(item);
    if (Owner && FocusedHit()) Owner->EndModal(cmOK);
}

const TBookHit* TFoundList::FocusedHit() const {
    return Focused >= 0 && static_cast<std::size_t>(Focused) < Hits.size() ? &Hits[Focused] : nullptr;
}

// SPDX-License-Identifier: MIT
// TFoundList: the hits of a search of the whole book, one row each,
// "Chapter N, line L: " and the line's text around the match, cut to the
// row as the list shows it (Excerpt); a UTF-8 line's row is UTF-8. When more hits were found than are listed, a last row says how
// many more; it opens nothing. Enter or a double click on a hit ends the
// dialog that holds the list with cmOK.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "book/search/bookhits.h"
#include "platform/tv/controls/listviewer.h"

// What of line fits in room columns with the match at byte col in view: the
// whole line when it fits, else the match a third of the way in (as near
// the start or the end as the line allows), "..." where the line is cut. A
// UTF-8 line is measured in display columns and cut between characters.
std::string Excerpt(std::string_view line, std::size_t col, std::size_t room, bool utf8 = false);

class TFoundList : public TListViewer {
public:
    TFoundList(const TRect& bounds, TScrollBar* vScrollBar, const std::vector<TBookHit>& hits, long more);

    std::string GetText(int item, int maxLen) override;
    void SelectItem(int item) override;
    // The focused hit, or null on the last row of a cut list.
    const TBookHit* FocusedHit() const;

private:
    const std::vector<TBookHit>& Hits;
    long More;
};

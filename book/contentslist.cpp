// SPDX-License-Identifier: MIT
#include "book/contentslist.h"

#include <algorithm>
#include "platform/text/unicode.h"
#include "platform/tv/group.h"
#include "platform/tv/system/drawbuf.h"

TContentsList::TContentsList(const TRect& bounds, TScrollBar* vScrollBar, std::vector<std::string> titles)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Titles(std::move(titles)) {
    SetRange(static_cast<int>(Titles.size()));
}

std::string TContentsList::GetText(int item, int maxLen) {
    if (item < 0 || item >= Range) return {};
    std::string number = std::to_string(item);
    std::string row = std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + "  ";
    // The list shows Size.X - 1 columns of a row, though it asks for more.
    const int width = std::min(maxLen, Size.X - 1) - static_cast<int>(row.size());
    const std::string& title = Titles[item];
    if (width <= 0) return row;
    // A UTF-8 title is cut at whole characters by their columns; a code page
    // 437 one takes a column a byte.
    if (!IsUtf8Str(title)) return row + title.substr(0, static_cast<std::size_t>(width));
    const std::string_view body = Utf8Body(title);
    return Utf8Str(row + std::string(body.substr(0, utext::FitColumns(body, width))));
}

void TContentsList::SelectItem(int item) {
    TListViewer::SelectItem(item);
    if (Owner) Owner->EndModal(cmOK);
}

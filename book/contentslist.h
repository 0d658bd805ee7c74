// SPDX-License-Identifier: MIT
// TContentsList: the book's chapters, one row each, "  N  title", the title
// cut to the row (by display columns, in whole characters). Enter or a
// double click on a row ends the dialog that holds the list with cmOK; the
// focused row is the chapter chosen.
#pragma once
#include <string>
#include <vector>
#include "platform/tv/controls/listviewer.h"

class TContentsList : public TListViewer {
public:
    // titles[n] is chapter n's.
    TContentsList(const TRect& bounds, TScrollBar* vScrollBar, std::vector<std::string> titles);

    std::string GetText(int item, int maxLen) override;
    void SelectItem(int item) override;

private:
    std::vector<std::string> Titles;
};

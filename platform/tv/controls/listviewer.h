// SPDX-License-Identifier: MIT
// TListViewer: a list of rows, one of them focused, shown in one or more
// columns that run top to bottom and then left to right. What a row says
// is asked of GetText, so the list holds no items itself: a derived view
// keeps them (TListBox-like views, the directory tree, the history list).
// A text marked as UTF-8 (Utf8Str) is shown by display columns.
//
// The vertical scroll bar's value is the focused item: moving either moves
// the other. The horizontal one, when given, shifts the text of every row
// left by its value. Keys while selected: Up/Down a row, Left/Right a
// column (with several columns), PgUp/PgDn a page, Home/End the first and
// last row shown, Ctrl-PgUp/Ctrl-PgDn the first and last item. Enter and
// Space select the focused item. A click focuses the item under the
// pointer, a drag moves the focus with the pointer (scrolling when it
// leaves the list above or below), a double click selects; the wheel
// moves the focus three items a notch. Selecting broadcasts
// cmListItemSelected to the owner with the list as InfoPtr.
//
// Colours (palette entries, mapped into a dialog's): 1 the list when
// active, 2 when not, 3 the focused row, 4 a selected row, 5 the divider
// between columns. An empty list shows "<empty>" on its first row.
#pragma once
#include <string>
#include "platform/tv/view.h"

class TScrollBar;

#define cpListViewer "\x1A\x1A\x1B\x1C\x1D"

class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    // Focuses item (0 <= item < Range) and scrolls it into view.
    virtual void FocusItem(int item);
    // The same for any number: it is brought into 0..Range-1 first.
    void FocusItemNum(int item);
    // The text of an item, at most maxLen characters.
    virtual std::string GetText(int item, int maxLen);
    virtual bool IsSelected(int item);
    virtual void SelectItem(int item);
    void SetRange(int aRange);

protected:
    // The item shown at a point of the view (it may lie outside 0..Range-1).
    int ItemAt(TPoint local) const;

private:
    int ColWidth() const { return Size.X / NumCols + 1; }
    int PageItems() const { return Size.Y * NumCols; }
    void SetBarSteps();
};

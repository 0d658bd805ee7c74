// SPDX-License-Identifier: MIT
// TCluster: a group of marked items (check boxes and the like) in one view.
// Items run down in columns as tall as the view; each column is as wide as
// its longest item plus the mark. Up and Down move through the items
// (wrapping), Left and Right move a column; Space presses the focused item;
// an item's hot letter (its Alt-letter, the plain letter while the cluster
// has the focus or no focused view took the key) focuses the cluster and
// presses that item; a click released on the item it pressed on presses it.
// Value holds the marks as bits, exchanged as a 16-bit word (DataSize 2).
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "platform/tv/view.h"

// The builder list of a cluster's item texts; the cluster takes it over.
struct TSItem {
    std::string Value;
    TSItem* Next = nullptr;
};
TSItem* NewSItem(std::string_view text, TSItem* next = nullptr);

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, TSItem* strings);   // frees the list

    std::vector<std::string> Strings;
    uint16_t Value = 0;
    int Sel = 0;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    TPalette& GetPalette() const override;
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(void* rec) override;

    virtual bool Mark(int item) = 0;
    virtual void Press(int item) = 0;
    // The mark's drawing, with the mark character at offset 2.
    virtual std::string_view Icon() const = 0;
    virtual char MarkChar() const = 0;

protected:
    TPoint ItemPos(int item) const;   // where the item's row starts
    int ItemAt(TPoint local) const;   // -1 when no item is there
    int ColumnWidth(int column) const;

private:
    void MoveSel(int to);
};

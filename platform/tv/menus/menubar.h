// SPDX-License-Identifier: MIT
// TMenuBar: the row of top-level menu entries. F10 or the command cmMenu
// highlights the first entry without opening it; an Alt-letter opens
// the entry it marks; a mouse press opens the entry under the pointer. A
// chosen item's command is put into the event queue as an evCommand event.
// The bar owns its menu tree.
#pragma once
#include "platform/tv/menus/menuview.h"

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, TMenu* menu);
    ~TMenuBar() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TRect GetItemRect(const TMenuItem* item) const override;
    // The column after the last entry's title: what a view beside the
    // titles must leave free.
    int ItemsEnd() const;
    bool Horizontal() const override { return true; }

private:
    // Runs the bar from item (null: the one under the press that opens it),
    // opening it at once when dropped, and issues the command chosen.
    void Open(TMenuItem* item, bool dropped);
};

// SPDX-License-Identifier: MIT
// TStatusLine: the bottom row of key hints. It holds definitions, each a
// range of help contexts with its items; it shows the items of the first
// definition whose range holds the current help context (none when no range
// does). Each item's key is answered with its command while the command is
// enabled, anywhere the status line sees the key; a click on an item issues
// its command on release over the same item. Update follows the help
// context of the modal view's focused chain. An item with empty text has a
// key but no place on the row. A hint (empty unless a derived status line
// gives one) follows the items after a bar.
#pragma once
#include <string>
#include <string_view>
#include "platform/tv/view.h"

struct TStatusItem {
    TStatusItem* Next = nullptr;
    std::string Text;   // "~" marks the key's name
    uint16_t KeyCode = kbNoKey;
    uint16_t Command = 0;
};

struct TStatusDef {
    TStatusDef* Next = nullptr;
    uint16_t Min = 0, Max = 0;   // help contexts Min to Max, both included
    TStatusItem* Items = nullptr;

    TStatusDef(uint16_t min, uint16_t max, TStatusItem* items, TStatusDef* next)
        : Next(next), Min(min), Max(max), Items(items) {}
    ~TStatusDef();   // the items and the definitions after this one
    TStatusDef(const TStatusDef&) = delete;
    TStatusDef& operator=(const TStatusDef&) = delete;
};

TStatusItem* NewStatusKey(std::string_view text, uint16_t keyCode, uint16_t command, TStatusItem* next = nullptr);
TStatusDef* NewStatusDef(uint16_t min, uint16_t max, TStatusItem* items, TStatusDef* next = nullptr);

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, TStatusDef* defs);   // owns defs
    ~TStatusLine() override;

    TStatusDef* Defs;
    TStatusItem* Items = nullptr;   // the items shown for HelpCtx

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette& GetPalette() const override;
    virtual std::string Hint(uint16_t helpCtx);
    // The column after the last item shown on a row width columns wide
    // (the items that fit it).
    int ItemsEnd(int width) const;
    // Takes the help context of the top view and redraws when it changed.
    void Update();

private:
    void FindItems();
    TStatusItem* ItemAt(TPoint local);
    void DrawSelect(TStatusItem* selected);
};

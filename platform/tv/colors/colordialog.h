// SPDX-License-Identifier: MIT
// TColorDialog: "Colors", the choice of an application palette's colours.
// On the left the group list and the item list of the focused group, each
// with its scroll bar and label; on the right the foreground (16) and
// background (8) grids, or on a monochrome screen (video mode 7) the four
// monochrome buttons in their place, a sample of the item's colours, and
// O~K~ and Cancel.
//
// The dialog edits its own copy of the palette (Pal), exchanged with
// SetData and GetData as the count byte and the entries. Choosing a group
// shows its items with the first one focused; focusing an item shows its
// entry's colours; a choice in the grids changes that entry. Several items
// may edit one entry: they all show the change.
//
// The dialog takes over the group list and frees it.
#pragma once
#include "platform/tv/colors/colorgroup.h"
#include "platform/tv/windows/dialog.h"

class TColorGroupList;
class TColorItemList;
class TColorSelector;
class TMonoSelector;
class TColorDisplay;

class TColorDialog : public TDialog {
public:
    // palette may be null: an empty palette until SetData.
    TColorDialog(const TPalette* palette, TColorGroup* groups);
    ~TColorDialog() override;

    TPalette Pal;
    TColorGroupList* Groups;
    TColorItemList* Items;
    TColorSelector* ForSel = nullptr;   // null on a monochrome screen
    TColorSelector* BakSel = nullptr;
    TMonoSelector* MonoSel = nullptr;   // null on a colour screen
    TColorDisplay* Display;

    uint8_t Entry() const { return CurrentEntry; }   // the entry the focused item edits, 0 for none

    void HandleEvent(TEvent& event) override;
    std::size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(void* rec) override;

private:
    TColorGroup* GroupData;
    uint8_t CurrentEntry = 0;
    uint8_t Shown = 0;   // the attribute last broadcast

    void ShowColor();
    void SetColor(uint8_t attr);
};

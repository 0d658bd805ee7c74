// SPDX-License-Identifier: MIT
#include "platform/tv/colors/colordialog.h"
#include <cstring>
#include "platform/pc/video.h"
#include "platform/tv/controls/button.h"
#include "platform/tv/colors/colordisplay.h"
#include "platform/tv/colors/colorgrouplist.h"
#include "platform/tv/colors/coloritemlist.h"
#include "platform/tv/colors/colorselector.h"
#include "platform/tv/controls/label.h"
#include "platform/tv/colors/monoselector.h"
#include "platform/tv/windows/scrollbar.h"

// Edits its own copy of a palette, one entry at a time. Broadcasts tie the parts together: a new
// item sets CurrentEntry, a colour change rewrites that entry in Pal, and ShowColor then sends the
// resulting attribute to the dialog's views. Entry 0 means that none is chosen.
TColorDialog::TColorDialog(const TPalette* palette, TColorGroup* groups)
    : TDialog(TRect(0, 0, 63, 18), "Colors"), GroupData(groups) {
    Options |= ofCentered;
    if (palette) Pal = *palette;

    auto* bar = new TScrollBar(TRect(17, 3, 18, 16));
    Insert(bar);
    Groups = new TColorGroupList(TRect(3, 3, 17, 16), bar, groups);
    Insert(Groups);
    Insert(new TLabel(TRect(3, 2, 10, 3), "~G~roup", Groups));

    bar = new TScrollBar(TRect(39, 3, 40, 16));
    Insert(bar);
    Items = new TColorItemList(TRect(21, 3, 39, 16), bar, groups ? groups->Items : nullptr);
    Insert(Items);
    Insert(new TLabel(TRect(21, 2, 27, 3), "~I~tem", Items));

    // Mode 7 is the PC's monochrome text mode, where one selector replaces the foreground and
    // background pair.
    if (pc::VideoMode() == 7) {
        MonoSel = new TMonoSelector(TRect(42, 3, 57, 7));
        Insert(MonoSel);
        Insert(new TLabel(TRect(41, 2, 49, 3), "~C~olor", MonoSel));
    } else {
        ForSel = new TColorSelector(TRect(42, 3, 54, 7), TColorSelector::csForeground);
        Insert(ForSel);
        Insert(new TLabel(TRect(41, 2, 54, 3), "~F~oreground", ForSel));
        BakSel = new TColorSelector(TRect(42, 9, 54, 11), TColorSelector::csBackground);
        Insert(BakSel);
        Insert(new TLabel(TRect(41, 8, 54, 9), "~B~ackground", BakSel));
    }
    Display = new TColorDisplay(TRect(42, 12, 57, 14), "Text ");
    Insert(Display);

    Insert(new TButton(TRect(41, 15, 51, 17), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(51, 15, 61, 17), "Cancel", cmCancel, bfNormal));
    SelectNext(false);

    // Must come after the views are inserted and before ShowColor, whose broadcast tells them this
    // entry's attribute.
    if (groups && groups->Items) CurrentEntry = groups->Items->Index;
    ShowColor();
}

TColorDialog::~TColorDialog() {
    // Off the screen before the lists lose what they show.
    if (Owner) Owner->Delete(this);
    // The dialog owns the groups given to its constructor, so the caller must not free them.
    DisposeColorGroups(GroupData);
}

void TColorDialog::ShowColor() {
    Shown = CurrentEntry ? Pal[CurrentEntry] : 0;
    // This also passes through the dialog's own HandleEvent, which has no case for cmColorSet, so
    // it starts no further round.
    Message(this, evBroadcast, cmColorSet, &Shown);
}

void TColorDialog::SetColor(uint8_t attr) {
    if (!CurrentEntry) return;
    Pal[CurrentEntry] = attr;
    ShowColor();
}

void TColorDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    // The cases below read through InfoPtr, so a broadcast without one stops here.
    if (event.What != evBroadcast || !event.InfoPtr) return;
    switch (event.Command) {
    case cmNewColorItem:
        CurrentEntry = static_cast<const TColorItem*>(event.InfoPtr)->Index;
        ShowColor();
        break;
    case cmColorForegroundChanged: {
        const uint8_t fore = *static_cast<const uint8_t*>(event.InfoPtr) & 0x0F;
        // The high four bits stay: 1Fh with foreground 0Eh becomes 1Eh.
        SetColor(static_cast<uint8_t>((Pal[CurrentEntry] & 0xF0) | fore));
        break;
    }
    case cmColorBackgroundChanged: {
        const uint8_t back = *static_cast<const uint8_t*>(event.InfoPtr) & 0x07;
        // 8Fh keeps the foreground and the top bit: 9Eh with background 4 becomes CEh.
        SetColor(static_cast<uint8_t>((Pal[CurrentEntry] & 0x8F) | back << 4));
        break;
    }
    }
}

// The extra byte is the length that precedes the entries, so 63 entries take 64 bytes.
std::size_t TColorDialog::DataSize() { return static_cast<std::size_t>(Pal.Length()) + 1; }

void TColorDialog::GetData(void* rec) { std::memcpy(rec, Pal.Data, DataSize()); }

void TColorDialog::SetData(void* rec) {
    const auto* bytes = static_cast<const uint8_t*>(rec);
    std::memcpy(Pal.Data, bytes, static_cast<std::size_t>(bytes[0]) + 1);
    // The current entry may have another attribute now, so the views are told again.
    ShowColor();
}

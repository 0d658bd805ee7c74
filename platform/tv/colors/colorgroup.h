// SPDX-License-Identifier: MIT
// TColorGroup: one entry of a colour dialog's group list, a name and the
// items it offers. ColorGroup builds the singly linked list front to back:
//     ColorGroup("Desktop", ColorItem("Color", 32), ColorGroup("Menus", ...))
// The colour dialog takes the whole list over and frees it with
// DisposeColorGroups; a list never given to a dialog is freed the same way.
#pragma once
#include <string>
#include <string_view>
#include "platform/tv/colors/coloritem.h"

struct TColorGroup {
    std::string Name;
    TColorItem* Items;
    TColorGroup* Next;
};

TColorGroup* ColorGroup(std::string_view name, TColorItem* items, TColorGroup* next = nullptr);
// Frees the groups and their items.
void DisposeColorGroups(TColorGroup* groups);

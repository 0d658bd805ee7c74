// SPDX-License-Identifier: MIT
// TColorItem: one entry of a colour dialog's item list, a name and the
// application palette entry it edits. ColorItem builds the singly linked
// list front to back, as NewSItem does for clusters:
//     ColorItem("Normal", 2, ColorItem("Disabled", 3))
// The group that holds the list frees it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TColorItem {
    std::string Name;
    uint8_t Index;
    TColorItem* Next;
};

TColorItem* ColorItem(std::string_view name, uint8_t index, TColorItem* next = nullptr);

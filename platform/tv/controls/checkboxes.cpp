// SPDX-License-Identifier: MIT
#include "platform/tv/controls/checkboxes.h"

// Item n owns bit n of Value: pressing item 3 flips mask 0008h.
bool TCheckBoxes::Mark(int item) { return item >= 0 && item < 16 && (Value & (1u << item)) != 0; }

void TCheckBoxes::Press(int item) {
    if (item >= 0 && item < 16) Value ^= static_cast<uint16_t>(1u << item);
}

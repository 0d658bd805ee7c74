// SPDX-License-Identifier: MIT
#include "platform/tv/colors/monoselector.h"
#include "platform/tv/group.h"

// Value holds the index of the one marked button, not a set of bits, and this table turns it into
// an attribute and back. Its order must match the item texts in the constructor.
const uint8_t TMonoSelector::monoColors[4] = {0x07, 0x0F, 0x01, 0x70};

TMonoSelector::TMonoSelector(const TRect& bounds)
    : TCluster(bounds, NewSItem("Normal", NewSItem("Highlight", NewSItem("Underline", NewSItem("Inverse"))))) {
    EventMask |= evBroadcast;
    Value = noChoice;
}

bool TMonoSelector::Mark(int item) { return item == Value; }

void TMonoSelector::Press(int item) {
    if (item < 0 || item > 3) return;
    Value = static_cast<uint16_t>(item);
    // Inverse, 70h, splits into fore 0 and back 7. Both are locals, so a receiver must copy the
    // value during the broadcast.
    uint8_t fore = monoColors[item] & 0x0F, back = monoColors[item] >> 4;
    Message(Owner, evBroadcast, cmColorForegroundChanged, &fore);
    Message(Owner, evBroadcast, cmColorBackgroundChanged, &back);
}

void TMonoSelector::HandleEvent(TEvent& event) {
    // Both are saved first, because the base class may move Sel and clear the key event.
    const int sel = Sel;
    const bool key = event.What == evKeyDown;
    TCluster::HandleEvent(event);
    // A radio button is chosen by moving to it.
    if (key && Sel != sel) {
        Press(Sel);
        DrawView();
    }
    if (event.What == evBroadcast && event.Command == cmColorSet) {
        const uint8_t attr = *static_cast<const uint8_t*>(event.InfoPtr);
        Value = noChoice;
        for (int i = 0; i < 4; ++i) {
            if (monoColors[i] != attr) continue;
            Value = static_cast<uint16_t>(i);
            Sel = i;
        }
        DrawView();
    }
}

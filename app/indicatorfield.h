// SPDX-License-Identifier: MIT
// The field of an indicator beside the menu titles or the status items: on
// a screen too narrow for both, the indicator gets no cells at all rather
// than write over the items, and gets its field back when the screen grows.
#pragma once
#include "platform/tv/view.h"

// field, or an empty rect at its left edge when it starts before itemsEnd.
inline TRect IndicatorField(TRect field, int itemsEnd) {
    if (field.A.X < itemsEnd) field.B.X = field.A.X;
    return field;
}

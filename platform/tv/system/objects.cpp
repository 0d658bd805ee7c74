// SPDX-License-Identifier: MIT
#include "platform/tv/system/objects.h"

#include <algorithm>

// Clips or widens a rectangle in place, edge by edge. Union gives empty operands no special
// treatment, so an empty one still stretches the result.
void TRect::Intersect(const TRect& r) {
    A.X = std::max(A.X, r.A.X);
    A.Y = std::max(A.Y, r.A.Y);
    B.X = std::min(B.X, r.B.X);
    B.Y = std::min(B.Y, r.B.Y);
    if (Empty()) B = A;
}

void TRect::Union(const TRect& r) {
    A.X = std::min(A.X, r.A.X);
    A.Y = std::min(A.Y, r.A.Y);
    B.X = std::max(B.X, r.B.X);
    B.Y = std::max(B.Y, r.B.Y);
}

// SPDX-License-Identifier: MIT
// Geometry: points and rectangles in an owner's coordinates. A rectangle's
// right column and bottom row lie outside it.
#pragma once

// Integer points and half-open rectangles with in-place arithmetic, used for positions, sizes and
// clipping. A size is the difference B - A. Nothing here puts the corners in order, so a rectangle
// may be inverted, and it then counts as empty.
struct TPoint {
    int X, Y;
    TPoint& operator+=(const TPoint& o) {
        X += o.X;
        Y += o.Y;
        return *this;
    }
    TPoint& operator-=(const TPoint& o) {
        X -= o.X;
        Y -= o.Y;
        return *this;
    }
    friend TPoint operator+(TPoint a, const TPoint& b) { return a += b; }
    friend TPoint operator-(TPoint a, const TPoint& b) { return a -= b; }
    friend bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
    friend bool operator!=(const TPoint& a, const TPoint& b) { return !(a == b); }
};

struct TRect {
    TPoint A, B;

    TRect() : A{0, 0}, B{0, 0} {}
    TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
    TRect(TPoint a, TPoint b) : A(a), B(b) {}

    void Assign(int ax, int ay, int bx, int by) {
        A = {ax, ay};
        B = {bx, by};
    }
    void Move(int dx, int dy) {
        A.X += dx;
        A.Y += dy;
        B.X += dx;
        B.Y += dy;
    }
    // Pushes both edges outward, so a width changes by 2 * dx. Negative values shrink:
    // (0,0)-(10,5) grown by (-1,-1) becomes (1,1)-(9,4).
    void Grow(int dx, int dy) {
        A.X -= dx;
        A.Y -= dy;
        B.X += dx;
        B.Y += dy;
    }
    void Intersect(const TRect& r);   // empty result collapses to A == B
    void Union(const TRect& r);
    // With A.X = 0 and B.X = 10, columns 0 to 9 are inside; an empty rectangle contains no point.
    bool Contains(const TPoint& p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
    bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
    friend bool operator==(const TRect& a, const TRect& b) { return a.A == b.A && a.B == b.B; }
    friend bool operator!=(const TRect& a, const TRect& b) { return !(a == b); }
};

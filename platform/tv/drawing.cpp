// SPDX-License-Identifier: MIT
#include "platform/tv/drawing.h"

#include <algorithm>
#include "platform/pc/video.h"
#include "platform/tv/system/driver.h"
#include "platform/tv/group.h"
#include "platform/tv/program.h"

TView* TheTopView = nullptr;

namespace {

const uint8_t shadowAttr = 0x08;

// A run of cells in the coordinates of the level being walked; cell x is
// cells[x - base].
struct TSpan {
    // X2 is exclusive. Base shifts with the coordinates but is left alone by clipping, so x - Base
    // still finds the right cell.
    int Y, X1, X2;
    int Base;
    bool Shadow;
};

struct TWalk {
    const TScreenCell* Cells;   // null: only find out whether the span shows
    bool Reached = false;
};

void Level(const TView* v, TSpan s, TWalk& w);

// Cuts the span by the siblings from s up to (not including) v, which lie
// in front of v.
void Siblings(const TGroup* o, const TView* v, const TView* s, TSpan sp, TWalk& w) {
    // Once a query has found a visible part, Reached ends the remaining search.
    for (; s != v && !w.Reached; s = s->Next) {
        if (!(s->State & sfVisible)) continue;
        TRect b = s->GetBounds();
        if (sp.Y >= b.A.Y && sp.Y < b.B.Y && sp.X1 < b.B.X && sp.X2 > b.A.X) {
            // The parts beside s may still lie in its shadow: look at s again.
            if (sp.X1 < b.A.X) {
                TSpan l = sp;
                l.X2 = b.A.X;
                Siblings(o, v, s, l, w);
            }
            if (sp.X2 > b.B.X) {
                TSpan r = sp;
                r.X1 = b.B.X;
                Siblings(o, v, s, r, w);
            }
            // What is left lies behind s and is dropped.
            return;
        }
        if (s->State & sfShadow) {
            // The span no longer touches s itself here. A view at (10,5)-(20,8) casts its shadow
            // on (12,6)-(22,9).
            TRect sh(b.A.X + 2, b.A.Y + 1, b.B.X + 2, b.B.Y + 1);
            if (sp.Y >= sh.A.Y && sp.Y < sh.B.Y && sp.X1 < sh.B.X && sp.X2 > sh.A.X) {
                if (sp.X1 < sh.A.X) {
                    TSpan l = sp;
                    l.X2 = sh.A.X;
                    Siblings(o, v, s->Next, l, w);
                }
                if (sp.X2 > sh.B.X) {
                    TSpan r = sp;
                    r.X1 = sh.B.X;
                    Siblings(o, v, s->Next, r, w);
                }
                TSpan m = sp;
                m.X1 = std::max(sp.X1, sh.A.X);
                m.X2 = std::min(sp.X2, sh.B.X);
                m.Shadow = true;
                // The shaded part goes on to the views behind s, which may still cover it.
                Siblings(o, v, s->Next, m, w);
                return;
            }
        }
    }
    if (!w.Reached) Level(o, sp, w);
}

void ToScreen(TSpan s, TWalk& w) {
    if (s.Y < 0 || s.Y >= pc::ScreenHeight()) return;
    s.X1 = std::max(s.X1, 0);
    s.X2 = std::min(s.X2, pc::ScreenWidth());
    if (s.X1 >= s.X2) return;
    if (!w.Cells) {
        w.Reached = true;
        return;
    }
    TScreenCell* row = pc::VideoMemory() + static_cast<std::size_t>(s.Y) * pc::ScreenWidth();
    for (int x = s.X1; x < s.X2; ++x) {
        row[x] = w.Cells[x - s.Base];
        if (s.Shadow) row[x].Attr = shadowAttr;
    }
    MendWideEdges(row, pc::ScreenWidth(), s.X1, s.X2);
}

void Level(const TView* v, TSpan s, TWalk& w) {
    if (!(v->State & sfVisible)) return;
    if (s.Y < 0 || s.Y >= v->Size.Y) return;
    s.X1 = std::max(s.X1, 0);
    s.X2 = std::min(s.X2, v->Size.X);
    if (s.X1 >= s.X2) return;
    s.Y += v->Origin.Y;
    s.X1 += v->Origin.X;
    s.X2 += v->Origin.X;
    s.Base += v->Origin.X;
    TGroup* o = v->Owner;
    if (!o) {
        if (v->State & sfExposed) ToScreen(s, w);
        return;
    }
    TRect clip = o->Clip;
    clip.Intersect(o->GetExtent());
    if (s.Y < clip.A.Y || s.Y >= clip.B.Y) return;
    s.X1 = std::max(s.X1, clip.A.X);
    s.X2 = std::min(s.X2, clip.B.X);
    if (s.X1 >= s.X2) return;
    if (o->Locked()) {
        if (!w.Cells) {
            w.Reached = true;
            return;
        }
        TRect r(s.X1, s.Y, s.X2, s.Y + 1);
        if (o->LockedArea.Empty()) o->LockedArea = r;
        else o->LockedArea.Union(r);
        return;
    }
    Siblings(o, v, o->First(), s, w);
}

}   // namespace

void WriteRow(const TView* v, int y, int x1, int x2, const TScreenCell* cells) {
    if (x1 >= x2) return;
    TWalk w{cells};
    Level(v, TSpan{y, x1, x2, x1, false}, w);
}

bool RowExposed(const TView* v, int y, int x1, int x2) {
    if (x1 >= x2) return false;
    TWalk w{nullptr};
    Level(v, TSpan{y, x1, x2, x1, false}, w);
    return w.Reached;
}

void RedrawUnder(TGroup* owner, const TRect& r, TView* from) {
    if (!owner || !from) return;
    TRect saved = owner->Clip;
    TRect clip = r;
    clip.Intersect(owner->GetExtent());
    if (!clip.Empty()) {
        // The narrowed Clip limits both which subviews are drawn and what they can write, so it
        // has to be put back afterwards.
        owner->Clip = clip;
        owner->DrawSubViews(from, nullptr);
    }
    owner->Clip = saved;
}

void UpdateScreenCursor() {
    TDriver* d = CurrentDriver();
    if (!d) return;
    TView* v = Application;
    // Follows Current from the application down to the innermost selected view, the one whose
    // cursor counts.
    while (v) {
        TGroup* g = dynamic_cast<TGroup*>(v);
        if (!g || !g->Current) break;
        v = g->Current;
    }
    if (v && (v->State & (sfCursorVis | sfFocused)) == (sfCursorVis | sfFocused) &&
        RowExposed(v, v->Cursor.Y, v->Cursor.X, v->Cursor.X + 1)) {
        TPoint p = v->MakeGlobal(v->Cursor);
        d->SetCursor(p.X, p.Y, true, (v->State & sfCursorIns) != 0);
    } else {
        d->SetCursor(0, 0, false, false);
    }
}

// The subviews form a ring in which Last is the bottom view and Last->Next the top one. Putting p
// in front of the top view makes it Last's new Next, so Last changes only when p goes to the
// bottom.
void LinkView(TGroup* owner, TView* p, TView* target) {
    p->Owner = owner;
    if (target) {
        TView* before = target->Prev();
        p->Next = before->Next;
        before->Next = p;
    } else if (!owner->Last) {
        p->Next = p;
        owner->Last = p;
    } else {
        p->Next = owner->Last->Next;
        owner->Last->Next = p;
        owner->Last = p;
    }
}

void UnlinkView(TGroup* owner, TView* p) {
    if (!owner->Last) return;
    TView* before = p->Prev();
    // A lone view is its own predecessor, so taking it out empties the ring.
    if (before == p) {
        owner->Last = nullptr;
    } else {
        before->Next = p->Next;
        if (owner->Last == p) owner->Last = before;
    }
    p->Next = nullptr;
}

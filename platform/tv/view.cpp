// SPDX-License-Identifier: MIT
#include "platform/tv/view.h"

#include <algorithm>
#include <climits>
#include "platform/tv/drawing.h"
#include "platform/tv/group.h"

// Carries out the base view's drawing, events, state, geometry, z-order and commands. DrawView
// checks exposure, then Draw builds cells and the Write calls pass them on row by row in the
// view's own coordinates. Events, colours and coordinates are resolved by climbing the Owner
// chain. SetState and Locate change a view and then redraw what it covered or uncovered, which
// SetBounds alone does not do. The command set is static, so a change applies to all views at once
// and raises CommandSetChanged.
bool TView::CommandSetChanged = false;
bool TView::ShowMarkers = false;
uint8_t TView::ErrorAttr = errorAttr;

namespace {

// Window commands stay disabled until a window that offers them is selected.
TCommandSet InitialCommands() {
    TCommandSet s;
    s.EnableAll();
    for (uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.DisableCmd(c);
    return s;
}

void DrawUnderView(TView* v, bool doShadow) {
    TRect r = v->GetBounds();
    if (doShadow) {
        // The shadow lies two columns to the right and one row below, outside the view's own
        // bounds.
        r.B.X += 2;
        r.B.Y += 1;
    }
    // Starts at the view behind this one, since those in front are not affected.
    RedrawUnder(v->Owner, r, v->NextView());
}

// The extent of v and its shadow, in its owner's coordinates.
TRect ShadowedBounds(const TView* v) {
    TRect r = v->GetBounds();
    if (v->State & sfShadow) {
        r.B.X += 2;
        r.B.Y += 1;
    }
    return r;
}

}   // namespace

TCommandSet TView::CurCommandSet = InitialCommands();

TView::TView(const TRect& bounds) { SetBounds(bounds); }

// The derived parts are already destroyed here, so virtual calls the owner makes on this view
// reach the TView versions.
TView::~TView() {
    if (Owner) Owner->Delete(this);
}

// Drawing.

void TView::Draw() {
    // Builds one row of spaces in palette entry 1 and repeats it over the height.
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TView::DrawView() {
    if (Exposed()) {
        Draw();
        DrawCursor();
    }
}

void TView::DrawCursor() {
    if (State & sfFocused) UpdateScreenCursor();
}

bool TView::Exposed() {
    if (!(State & sfExposed) || Size.X <= 0 || Size.Y <= 0) return false;
    // One visible row is enough, so the scan stops at the first.
    for (int y = 0; y < Size.Y; ++y)
        if (RowExposed(this, y, 0, Size.X)) return true;
    return false;
}

// One shared object for the views that do not override this; its zero length makes MapColor skip
// the view.
TPalette& TView::GetPalette() const {
    static TPalette empty;
    return empty;
}

// Follows the index up the owner chain: each non-empty palette turns it into an index for the next
// owner, and the last value is the screen attribute. If entry 2 of the view's palette is 5 and
// entry 5 of the owner's is 31, index 2 gives 31. A zero, or an index past a palette's length,
// gives ErrorAttr.
uint8_t TView::MapColor(uint8_t index) const {
    if (index == 0) return ErrorAttr;
    uint8_t color = index;
    for (const TView* p = this; p; p = p->Owner) {
        const TPalette& pal = p->GetPalette();
        if (pal.Length() == 0) continue;
        if (color > pal.Length()) return ErrorAttr;
        color = pal[color];
        if (color == 0) return ErrorAttr;
    }
    return color;
}

uint16_t TView::GetColor(uint16_t colors) const {
    uint16_t result = MapColor(colors & 0xFF);
    // A zero high byte means no second colour and stays zero; mapping it would put ErrorAttr
    // there.
    if (colors & 0xFF00) result |= static_cast<uint16_t>(MapColor(colors >> 8) << 8);
    return result;
}

void TView::WriteBuf(int x, int y, int w, int h, const TScreenCell* cells) {
    if (w <= 0) return;
    // Row i starts at cell i * w. The widening to size_t comes before the multiplication, so the
    // offset is not limited to the range of int.
    for (int i = 0; i < h; ++i) WriteRow(this, y + i, x, x + w, cells + static_cast<std::size_t>(i) * w);
}

void TView::WriteLine(int x, int y, int w, int h, const TScreenCell* cells) {
    for (int i = 0; i < h; ++i) WriteRow(this, y + i, x, x + w, cells);
}

void TView::WriteChar(int x, int y, char c, uint8_t color, int count) {
    if (count <= 0) return;
    TDrawBuffer b;
    b.MoveChar(0, c, MapColor(color), count);
    WriteLine(x, y, std::min(count, maxViewWidth), 1, b);
}

void TView::WriteStr(int x, int y, std::string_view str, uint8_t color) {
    if (str.empty()) return;
    TDrawBuffer b;
    b.MoveStr(0, str, MapColor(color));
    WriteLine(x, y, std::min(StrColumns(str), maxViewWidth), 1, b);
}

// Events.

void TView::HandleEvent(TEvent& event) {
    // A press on a selectable view that is neither selected nor disabled asks for the focus first.
    // The event stays alive just when the focus was gained and ofFirstClick is set; otherwise it
    // is cleared, so an override must look at event.What again after calling this.
    if (event.What == evMouseDown && !(State & (sfSelected | sfDisabled)) && (Options & ofSelectable))
        if (!Focus() || !(Options & ofFirstClick)) ClearEvent(event);
}

void TView::ClearEvent(TEvent& event) {
    event.What = evNothing;
    // Leaves the taker's address for Message to return to the sender.
    event.InfoPtr = this;
}

// Climbs until an owner's override supplies the event; at the top of a chain without one the
// result is evNothing.
void TView::GetEvent(TEvent& event) {
    if (Owner) Owner->GetEvent(event);
    else event.What = evNothing;
}

void TView::PutEvent(TEvent& event) {
    if (Owner) Owner->PutEvent(event);
}

bool TView::EventAvail() {
    TEvent event;
    GetEvent(event);
    // Looking means taking the event out, so it has to be put back for the real reader.
    if (event.What != evNothing) PutEvent(event);
    return event.What != evNothing;
}

bool TView::MouseEvent(TEvent& event, uint16_t mask) {
    // Events that match neither the mask nor evMouseUp are read and dropped while this waits.
    do {
        GetEvent(event);
    } while (!(event.What & (mask | evMouseUp)));
    return event.What != evMouseUp;
}

bool TView::MouseInView(TPoint mouse) const { return GetExtent().Contains(MakeLocal(mouse)); }

bool TView::ContainsMouse(const TEvent& event) const { return (State & sfVisible) && MouseInView(event.Where); }

// Sums the origins up the chain: in a view at (2,1) whose owner is at (10,5), local (0,0) becomes
// (12,6). MakeLocal subtracts the same origins.
TPoint TView::MakeGlobal(TPoint source) const {
    for (const TView* p = this; p; p = p->Owner) source += p->Origin;
    return source;
}

TPoint TView::MakeLocal(TPoint source) const {
    for (const TView* p = this; p; p = p->Owner) source -= p->Origin;
    return source;
}

// State.

void TView::SetState(uint16_t aState, bool enable) {
    if (enable) State |= aState;
    else State &= ~aState;
    if (!Owner) return;
    // Compares the whole argument, so the follow-up work is done for a single flag; a combination
    // of flags changes the bits but matches no case.
    switch (aState) {
    case sfVisible:
        // Comes before the drawing because Exposed tests this flag: a shown view must have it to
        // draw.
        if (Owner->State & sfExposed) SetState(sfExposed, enable);
        if (enable) {
            DrawView();
            if (State & sfShadow) DrawUnderView(this, true);
        } else {
            // The view is no longer visible, so what lies behind it is drawn over its old place,
            // shadow included.
            DrawUnderView(this, (State & sfShadow) != 0);
        }
        // Showing or hiding a selectable view can change which one the owner should have as
        // current.
        if (Options & ofSelectable) Owner->ResetCurrent();
        break;
    case sfCursorVis:
    case sfCursorIns: DrawCursor(); break;
    // Passes true in both directions: when the shadow is switched off the flag is already clear,
    // but its cells still need redrawing.
    case sfShadow: DrawUnderView(this, true); break;
    case sfFocused:
        UpdateScreenCursor();
        // Sent after the bit has changed, so receivers see the new state.
        Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    }
}

bool TView::Valid(uint16_t) { return true; }

uint16_t TView::GetHelpCtx() { return (State & sfDragging) ? uint16_t(hcDragging) : HelpCtx; }

void TView::Select() {
    if (!(Options & ofSelectable)) return;
    // Such a view is selected by coming to the front; PutInFrontOf then has the owner reset its
    // current view.
    if (Options & ofTopSelect) MakeFirst();
    else if (Owner) Owner->SetCurrent(this, normalSelect);
}

// Secures the focus from the outside in: the owner must obtain it first, then the owner's current
// view, if it has ofValidate, must agree through Valid(cmReleasedFocus). A refusal at either step
// returns false without selecting this view. A view that is already selected or modal, or has no
// owner, returns true at once, which also ends the recursion.
bool TView::Focus() {
    bool result = true;
    if (!(State & (sfSelected | sfModal)) && Owner) {
        result = Owner->Focus();
        if (result) {
            TView* c = Owner->Current;
            if (!c || !(c->Options & ofValidate) || c->Valid(cmReleasedFocus)) Select();
            else result = false;
        }
    }
    return result;
}

void TView::Show() {
    if (!(State & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
    if (State & sfVisible) SetState(sfVisible, false);
}

void TView::SetCursor(int x, int y) {
    Cursor = {x, y};
    DrawCursor();
}

void TView::ShowCursor() { SetState(sfCursorVis, true); }
void TView::HideCursor() { SetState(sfCursorVis, false); }
void TView::NormalCursor() { SetState(sfCursorIns, false); }
void TView::BlockCursor() { SetState(sfCursorIns, true); }

void TView::EndModal(uint16_t command) {
    TView* p = TopView();
    // Hands the command to the top view's override. When this view is itself the top, the base
    // does nothing, which keeps the call from recursing.
    if (p && p != this) p->EndModal(command);
}

uint16_t TView::Execute() { return cmCancel; }

// Geometry.

TRect TView::GetBounds() const { return TRect(Origin, Origin + Size); }
TRect TView::GetExtent() const { return TRect(0, 0, Size.X, Size.Y); }

TRect TView::GetClipRect() const {
    TRect clip = GetBounds();
    // The owner's Clip is in the owner's coordinates, so it is applied before the shift to local
    // ones. Bounds (5,2)-(15,8) with Clip (0,0)-(10,6) give (5,2)-(10,6), returned as (0,0)-(5,4).
    if (Owner) clip.Intersect(Owner->Clip);
    clip.Move(-Origin.X, -Origin.Y);
    return clip;
}

void TView::SetBounds(const TRect& bounds) {
    Origin = bounds.A;
    Size = bounds.B - bounds.A;
}

// Redraws the view in its new place but not the area it left; Locate takes care of that.
void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = GetBounds();
    // Plain growth shifts an edge by d. With gfGrowRel the edge keeps its share of the owner's
    // size, taking s as the new size and s - d as the old: edge 40 while the width goes from 80 to
    // 100 becomes (40 * 100 + 40) / 80 = 50. Adding half the old size rounds the quotient, and an
    // old size of zero falls back to the plain shift to avoid dividing by it.
    auto grow = [this](int& i, int s, int d) {
        if ((GrowMode & gfGrowRel) && s - d != 0) i = (i * s + ((s - d) >> 1)) / (s - d);
        else i += d;
    };
    int s = Owner ? Owner->Size.X : 0;
    if (GrowMode & gfGrowLoX) grow(bounds.A.X, s, delta.X);
    if (GrowMode & gfGrowHiX) grow(bounds.B.X, s, delta.X);
    s = Owner ? Owner->Size.Y : 0;
    if (GrowMode & gfGrowLoY) grow(bounds.A.Y, s, delta.Y);
    if (GrowMode & gfGrowHiY) grow(bounds.B.Y, s, delta.Y);
    TPoint min, max;
    SizeLimits(min, max);
    // std::clamp needs an upper bound no lower than the lower one, hence the inner max: with min
    // 16 and max 10 the width becomes 16. The upper left corner stays put.
    bounds.B.X = bounds.A.X + std::clamp(bounds.B.X - bounds.A.X, min.X, std::max(min.X, max.X));
    bounds.B.Y = bounds.A.Y + std::clamp(bounds.B.Y - bounds.A.Y, min.Y, std::max(min.Y, max.Y));
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    if (Owner) max = Owner->Size;
    else max = {INT_MAX, INT_MAX};
}

// Adjusts the caller's rectangle to SizeLimits in place, so on return it holds the bounds really
// used.
void TView::Locate(TRect& bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + std::clamp(bounds.B.X - bounds.A.X, min.X, std::max(min.X, max.X));
    bounds.B.Y = bounds.A.Y + std::clamp(bounds.B.Y - bounds.A.Y, min.Y, std::max(min.Y, max.Y));
    // Must be taken before ChangeBounds, while the old position is still known. Joined with the
    // new area it covers both: without a shadow, a move from (0,0)-(10,5) to (3,0)-(13,5) redraws
    // behind (0,0)-(13,5).
    TRect r = ShadowedBounds(this);
    if (bounds == GetBounds()) return;
    ChangeBounds(bounds);
    if (Owner && (State & sfVisible)) {
        r.Union(ShadowedBounds(this));
        RedrawUnder(Owner, r, NextView());
    }
}

void TView::MoveTo(int x, int y) {
    TRect r(x, y, x + Size.X, y + Size.Y);
    Locate(r);
}

// x and y are the new width and height, not a corner.
void TView::GrowTo(int x, int y) {
    TRect r(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y);
    Locate(r);
}

namespace {

void MoveGrow(TView* v, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, uint8_t mode) {
    // The size is settled first because the position limits below depend on it.
    s.X = std::clamp(s.X, minSize.X, std::max(minSize.X, maxSize.X));
    s.Y = std::clamp(s.Y, minSize.Y, std::max(minSize.Y, maxSize.Y));
    // Some part of the view always stays within the limits.
    p.X = std::min(std::max(p.X, limits.A.X - s.X + 1), limits.B.X - 1);
    // For limits of rows 0 to 25 and a height of 5, p.Y stays from -4 to 24, leaving at least one
    // row inside.
    p.Y = std::min(std::max(p.Y, limits.A.Y - s.Y + 1), limits.B.Y - 1);
    if (mode & dmLimitLoX) p.X = std::max(p.X, limits.A.X);
    if (mode & dmLimitLoY) p.Y = std::max(p.Y, limits.A.Y);
    // The high limits come last and win when the view is too large for both: a width of 90 within
    // 0 to 80 ends at p.X = -10.
    if (mode & dmLimitHiX) p.X = std::min(p.X, limits.B.X - s.X);
    if (mode & dmLimitHiY) p.Y = std::min(p.Y, limits.B.Y - s.Y);
    TRect r(p.X, p.Y, p.X + s.X, p.Y + s.Y);
    v->Locate(r);
}

}   // namespace

void TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    SetState(sfDragging, true);
    if (event.What == evMouseDown) {
        if (mode & dmDragMove) {
            // A fixed offset from the pointer keeps the view from jumping: origin (10,5) pressed
            // at (12,5) gives (-2,0), so a pointer at (20,8) puts the origin at (18,8).
            TPoint p = Origin - event.Where;
            do {
                MoveGrow(this, event.Where + p, Size, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        } else if (mode & dmDragGrow) {
            // The same offset idea applied to the size, so the corner follows the pointer.
            TPoint p = Size - event.Where;
            do {
                MoveGrow(this, Origin, event.Where + p, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        }
    } else {
        TRect saved = GetBounds();
        do {
            // Read again for each key, so a step starts from the bounds the limits allowed, not
            // from those asked for.
            TPoint p = Origin, s = Size;
            do {
                // Other kinds of event are discarded until a key arrives.
                GetEvent(event);
            } while (event.What != evKeyDown);
            // Arrows move; with Shift they change the size.
            bool grow = (event.ControlKeyState & kbShift) != 0;
            // Without dmDragMove plain arrows resize too; without dmDragGrow an arrow with Shift
            // does nothing.
            auto step = [&](int dx, int dy) {
                if ((mode & dmDragMove) && !grow) {
                    p.X += dx;
                    p.Y += dy;
                } else if ((mode & dmDragGrow) && (grow || !(mode & dmDragMove))) {
                    s.X += dx;
                    s.Y += dy;
                }
            };
            switch (event.KeyCode) {
            case kbLeft: step(-1, 0); break;
            case kbRight: step(1, 0); break;
            case kbUp: step(0, -1); break;
            case kbDown: step(0, 1); break;
            case kbCtrlLeft: step(-8, 0); break;
            case kbCtrlRight: step(8, 0); break;
            case kbHome:
                if (mode & dmDragMove) p.X = limits.A.X;
                break;
            case kbEnd:
                if (mode & dmDragMove) p.X = limits.B.X - s.X;
                break;
            case kbPgUp:
                if (mode & dmDragMove) p.Y = limits.A.Y;
                break;
            case kbPgDn:
                if (mode & dmDragMove) p.Y = limits.B.Y - s.Y;
                break;
            }
            MoveGrow(this, p, s, limits, minSize, maxSize, mode);
        } while (event.KeyCode != kbEsc && event.KeyCode != kbEnter);
        // Esc goes back to the bounds held before the first key; Enter keeps the current ones.
        if (event.KeyCode == kbEsc) Locate(saved);
    }
    SetState(sfDragging, false);
}

// Data exchange.

std::size_t TView::DataSize() { return 0; }
void TView::GetData(void*) {}
void TView::SetData(void*) {}

// Z-order.

TView* TView::TopView() {
    // TheTopView, when set, overrides the search; otherwise the nearest modal view up the chain is
    // used, or null if there is none.
    if (TheTopView) return TheTopView;
    TView* p = this;
    while (p && !(p->State & sfModal)) p = p->Owner;
    return p;
}

// The list is a ring in which Last leads back to the first view; the test turns that wrap into
// null.
TView* TView::NextView() { return (Owner && this != Owner->Last) ? Next : nullptr; }

TView* TView::PrevView() { return (Owner && this != Owner->First()) ? Prev() : nullptr; }

// The links run one way, so this walks the ring until it comes round again. The view must be
// linked into a ring; a lone view finds itself.
TView* TView::Prev() {
    TView* p = this;
    while (p->Next != this) p = p->Next;
    return p;
}

void TView::MakeFirst() { PutInFrontOf(Owner ? Owner->First() : nullptr); }

void TView::PutInFrontOf(TView* target) {
    // Does nothing when the view is already in place. A null target equals the NextView of the
    // last view, so that case ends here too.
    if (!Owner || target == this || target == NextView() || (target && target->Owner != Owner)) return;
    TRect r = ShadowedBounds(this);
    UnlinkView(Owner, this);
    LinkView(Owner, this, target);
    if (State & sfVisible) {
        // Starts from the front view, as the new order can both cover and uncover cells.
        RedrawUnder(Owner, r, Owner->First());
        if (Options & ofSelectable) Owner->ResetCurrent();
    }
}

// Commands.

bool TView::CommandEnabled(uint16_t command) { return CurCommandSet.Has(command); }

namespace {

void ChangeCommands(const TCommandSet& next) {
    // The flag is raised just for a real difference, so enabling an enabled command leaves it
    // alone. Nothing in this unit lowers it again.
    if (next != TView::CurCommandSet) {
        TView::CurCommandSet = next;
        TView::CommandSetChanged = true;
    }
}

}   // namespace

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet s = CurCommandSet;
    s.DisableCmd(commands);
    ChangeCommands(s);
}

void TView::EnableCommands(const TCommandSet& commands) {
    TCommandSet s = CurCommandSet;
    s.EnableCmd(commands);
    ChangeCommands(s);
}

void TView::DisableCommand(uint16_t command) {
    TCommandSet s = CurCommandSet;
    s.DisableCmd(command);
    ChangeCommands(s);
}

void TView::EnableCommand(uint16_t command) {
    TCommandSet s = CurCommandSet;
    s.EnableCmd(command);
    ChangeCommands(s);
}

void TView::GetCommands(TCommandSet& commands) { commands = CurCommandSet; }
void TView::SetCommands(const TCommandSet& commands) { ChangeCommands(commands); }

void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent event = MakeCommandEvent(what, command, infoPtr);
    receiver->HandleEvent(event);
    // An event nobody cleared gives null, even though it still carries the infoPtr passed in.
    return event.What == evNothing ? event.InfoPtr : nullptr;
}

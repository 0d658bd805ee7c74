// SPDX-License-Identifier: MIT
// How views reach the screen, shared by the view classes of the framework.
// A row of cells travels from the view up through its owners: each owner
// clips it to its Clip, the views in front of the writer cut out what they
// cover, and the shadows of those views darken what lies under them. What
// is left lands in video memory. Programs use TView's Write* instead.
#pragma once
#include <cstdint>
#include "platform/tv/view.h"

class TGroup;

// The modal view of the innermost ExecView, or null.
extern TView* TheTopView;

// Writes cells[0..x2-x1) at row y, columns x1..x2 of v (v's coordinates).
void WriteRow(const TView* v, int y, int x1, int x2, const TScreenCell* cells);
// True when some cell of that span would reach the screen (or a locked
// owner that redraws it later).
bool RowExposed(const TView* v, int y, int x1, int x2);
// Redraws the part r (owner's coordinates) of owner's subviews from `from`
// down to the bottom one.
void RedrawUnder(TGroup* owner, const TRect& r, TView* from);
// Hands the terminal the cursor of the focused view, hidden when that view
// shows none or its cursor cell is covered.
void UpdateScreenCursor();

// The owner's list of subviews: LinkView puts p in front of target (at the
// bottom when target is null), UnlinkView takes p out; neither draws.
void LinkView(TGroup* owner, TView* p, TView* target);
void UnlinkView(TGroup* owner, TView* p);

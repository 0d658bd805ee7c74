// SPDX-License-Identifier: MIT
// The marks of a find: every other place of the text found on the lines in
// view, drawn by the chapter viewer in its hit colour beside the current
// hit (book/chapterviewer.h), as a pager marks every match on its screen.
#pragma once
#include <string_view>

class TChapterViewer;

// Sets the viewer's Marks to the places of text on the lines now in view,
// the current hit left out, and draws it.
void MarkHitsInView(TChapterViewer& viewer, std::string_view text, bool matchCase);

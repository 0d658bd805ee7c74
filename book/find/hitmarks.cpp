// SPDX-License-Identifier: MIT
#include "book/find/hitmarks.h"

#include <algorithm>
#include "book/chapterviewer.h"
#include "book/search/chaptermatcher.h"

// Rebuilds the viewer's marks from scratch by matching each visible line, up to the chapter's
// last, and then redraws. The viewer must already be scrolled and have its current hit set.
void MarkHitsInView(TChapterViewer& viewer, std::string_view text, bool matchCase) {
    viewer.Marks.clear();
    const TChapterMatcher matcher(text, matchCase);
    const bool utf8 = viewer.Lines->Utf8;
    const int end = std::min(viewer.Delta.Y + viewer.Size.Y, viewer.Lines->Count);
    for (int line = std::max(0, viewer.Delta.Y); line < end; ++line) {
        const std::string_view s = viewer.Lines->LineAt(line);
        // Stepping one byte past each start finds overlapping places too: "aa" in "aaa" gives 0
        // and 1.
        for (TSpan hit = matcher.Find(s, 0, utf8); hit.Found(); hit = matcher.Find(s, hit.At + 1, utf8))
            if (line != viewer.HitLine || hit.At != viewer.HitCol) viewer.Marks.push_back({line, hit.At, hit.Length});
    }
    viewer.DrawView();
}

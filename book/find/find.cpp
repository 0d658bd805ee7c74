// SPDX-License-Identifier: MIT
#include "book/find/find.h"

#include <memory>
#include <string>

#include "book/chapterviewer.h"
#include "book/find/findinbook.h"
#include "book/find/hitmarks.h"
#include "book/search/chaptermatcher.h"
#include "platform/tv/system/event.h"
#include "platform/tv/controls/button.h"
#include "platform/tv/controls/checkboxes.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/dialogs/history.h"
#include "platform/tv/controls/inputline.h"
#include "platform/tv/controls/label.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/program.h"

// Searches the chapter on screen for the text in FindData, which one dialog fills and later
// repeats reuse. The plugged keys lead either through the dialog or straight to FindInChapter,
// which scans from the current place, wraps round once, and hands the hit to the viewer. The
// viewer's HitLine and HitCol are the memory between finds: they decide where the next one
// resumes.
TFindData FindData;

namespace {

constexpr uint8_t hiFind = 102;   // the change-directory dialog has 101

struct THit {
    int Line = -1;
    TSpan At;
};

// Searches lines [from, to) forward, or (to, from] backward, starting in
// the first line at col.
THit Scan(const TLineCollection& lines, int from, int to, std::size_t col, bool backward) {
    const std::string_view text = FindData.Text.View();
    const bool matchCase = FindData.Options & foMatchCase;
    const TChapterMatcher matcher(text, matchCase);   // made once, not once a line
    const int step = backward ? -1 : 1;
    for (int line = from; line != to; line += step, col = backward ? std::string_view::npos : 0) {
        const std::string_view s = lines.LineAt(line);
        const TSpan at = backward ? matcher.FindBackward(s, col, lines.Utf8) : matcher.Find(s, col, lines.Utf8);
        if (at.Found()) return {line, at};
    }
    return {};
}

}   // namespace

bool FindDialog() {
    auto* dialog = new TDialog(TRect(0, 0, 52, 11), "Find");
    dialog->Options |= ofCentered;
    dialog->HelpCtx = hcFind;
    auto* input = new TInputLine(TRect(3, 3, 46, 4), 255);
    dialog->Insert(new TLabel(TRect(2, 2, 20, 3), "~T~ext to find", input));
    dialog->Insert(input);
    dialog->Insert(new THistory(TRect(46, 3, 49, 4), input, hiFind));
    dialog->Insert(new TCheckBoxes(TRect(3, 5, 25, 7), NewSItem("Match ~c~ase", NewSItem("Whole ~b~ook"))));
    dialog->Insert(new TButton(TRect(14, 8, 24, 10), "O~K~", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(27, 8, 37, 10), "Cancel", cmCancel, bfNormal));
    // The record is spread over the controls in the order they were inserted, so FindData's fields
    // and the Insert calls must keep the same order.
    dialog->SetData(&FindData);
    input->Select();
    dialog = static_cast<TDialog*>(Application->ValidView(dialog));
    if (!dialog) return false;
    const uint16_t result = DeskTop->ExecView(dialog);
    // Cancel leaves the previous text and options for the repeat keys. OK with an empty text does
    // store it, but the dialog then reports false.
    if (result == cmOK) dialog->GetData(&FindData);
    delete dialog;
    return result == cmOK && !FindData.Text.Empty();
}

void FindInChapter(TChapterViewer& viewer, bool backward) {
    if (FindData.Text.Empty()) return;
    if (!viewer.Marks.empty()) {
        // A new find: the old marks go, even when nothing is found.
        viewer.Marks.clear();
        viewer.DrawView();
    }
    const TLineCollection& lines = *viewer.Lines;
    // From just past the hit while it is in view (near the end the hit
    // cannot scroll to the top), else from the line below the top line.
    int line = viewer.Delta.Y + (backward ? -1 : 1);
    std::size_t col = backward ? std::string_view::npos : 0;
    if (viewer.HitLine >= viewer.Delta.Y && viewer.HitLine < viewer.Delta.Y + viewer.Size.Y) {
        line = viewer.HitLine;
        // Forward resumes one byte after the hit's start, not after its end, so overlapping places
        // count: "aa" hit at 0 in "aaa" resumes at 1.
        col = backward ? viewer.HitCol : viewer.HitCol + 1;
    }
    // The range can be empty: backward with the top line at 0 and no hit in view gives line -1,
    // equal to the end, and the search goes straight on to the wrap.
    THit hit = backward ? Scan(lines, line, -1, col, true) : Scan(lines, line, lines.Count, col, false);
    if (hit.Line < 0) {
        hit = backward ? Scan(lines, lines.Count - 1, line - 1 < -1 ? -1 : line - 1, std::string_view::npos, true)
                       : Scan(lines, 0, line + 1 > lines.Count ? lines.Count : line + 1, 0, false);
        if (hit.Line < 0) {
            MessageBox("\"" + std::string(FindData.Text.Str()) + "\" was not found in " + viewer.SourceName + ".",
                       mfInformation | mfOKButton);
            return;
        }
        MessageBox(
            backward ? "Search wrapped to the end of the chapter." : "Search wrapped to the start of the chapter.",
            mfInformation | mfOKButton);
    }
    // Scrolling comes first, because the marks are for the lines in view once the hit is shown.
    viewer.ShowHit(hit.Line, hit.At.At, hit.At.Length);
    MarkHitsInView(viewer, FindData.Text.View(), FindData.Options & foMatchCase);
}

void FindFromDialog(TChapterViewer& viewer, bool backward) {
    if (!FindDialog()) return;
    // A search of the whole book takes no direction, so backward is dropped here.
    if (FindData.Options & foWholeBook) return FindInBook(FindData.Text.Str(), FindData.Options & foMatchCase);
    viewer.HitLine = -1;   // a new search starts next to the top line
    FindInChapter(viewer, backward);
}

namespace {

void FindCommand(TChapterViewer& viewer) { FindFromDialog(viewer, false); }
void FindNext(TChapterViewer& viewer) { FindInChapter(viewer, false); }
void FindPrevious(TChapterViewer& viewer) { FindInChapter(viewer, true); }

// The letters are matched as characters because their case picks the direction.
const TViewerKey FindKeys[] = {
    {0, '/', FindCommand},  {GetCtrlCode('F'), 0, FindCommand}, {0, 'n', FindNext}, {GetCtrlCode('L'), 0, FindNext},
    {0, 'N', FindPrevious},
};

}   // namespace

void PlugFindKeys() { PlugViewerKeys(FindKeys); }

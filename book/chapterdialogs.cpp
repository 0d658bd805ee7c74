// SPDX-License-Identifier: MIT
#include "book/chapterdialogs.h"

#include <algorithm>

#include "book/bookglobals.h"
#include "book/chaptertitles.h"
#include "book/contentslist.h"
#include "book/numbers.h"
#include "platform/pc/video.h"
#include "platform/tv/controls/button.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/controls/inputline.h"
#include "platform/tv/controls/label.h"
#include "platform/tv/program.h"
#include "platform/tv/windows/scrollbar.h"
#include "help/helpcontexts.h"
#include "screens/smalldialog.h"

int ChooseFromContents() {
    auto* dialog = new TDialog(TRect(0, 0, 60, 18), "Contents");
    dialog->Options |= ofCentered;
    dialog->HelpCtx = hcSelectChapter;
    auto* bar = new TScrollBar(TRect(57, 2, 58, 13));
    dialog->Insert(bar);
    auto* list = new TContentsList(TRect(2, 2, 57, 13), bar, ChapterTitles());
    dialog->Insert(list);
    dialog->Insert(new TButton(TRect(17, 14, 29, 16), "~O~pen", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(31, 14, 43, 16), "Cancel", cmCancel, bfNormal));
    list->FocusItemNum(BookState.CurrentChapter);
    list->Select();
    dialog = Application->ValidView(dialog);
    if (!dialog) return -1;
    const bool open = DeskTop->ExecView(dialog) == cmOK && list->Range > 0;
    const int chosen = open ? list->Focused : -1;
    delete dialog;
    return chosen;
}

TChapterChoice AskChapter() {
    // Its place is fixed; a desktop too small for it moves it in from the
    // bottom right, as a change of screen size would, so it is not typed
    // into unseen.
    TRect bounds(40, 14, 76, 21);
    TRect desk = DeskTop->GetExtent();
    bounds.Move(-std::clamp(bounds.B.X - desk.B.X, 0, bounds.A.X), -std::clamp(bounds.B.Y - desk.B.Y, 0, bounds.A.Y));
    auto* dialog = new TDialog(bounds, "Select Chapter");
    dialog->HelpCtx = hcSelectChapter;   // the help of its menu item
    auto* input = new TInputLine(TRect(26, 1, 31, 2), 3);
    dialog->Insert(new TLabel(TRect(1, 1, 25, 2), "Enter Chapter: ", input));
    dialog->Insert(input);
    dialog->Insert(new TButton(TRect(1, 4, 10, 6), "~O~k", cmOK, bfDefault));
    dialog->SetData(&BookState.ChapterInput);
    input->Select();   // the number is typed straight away, replacing the last one
    dialog = Application->ValidView(dialog);
    if (!dialog) return {BookState.CurrentChapter, true};
    const uint16_t ended = DeskTop->ExecView(dialog);
    dialog->GetData(&BookState.ChapterInput);   // kept for the next time, a cancel too
    delete dialog;
    return {StrToInt(BookState.ChapterInput), ended != cmCancel};
}

int16_t SelectChapterDialog() { return AskChapter().Number; }

int LoadingNoticeDelayMs = 150;

TView* ShowLoadingNotice() {
    TDialog* notice = NewSmallDialog(50, 10, "", "\x0D\x03Loading next Chapter\x0D\x0D\x03Please Wait!!!");
    DeskTop->Insert(notice);
    // Seen while the chapter is read, when that takes long enough to be seen:
    // a quick read goes straight from the old chapter to the new one.
    pc::FlushScreenAfter(LoadingNoticeDelayMs);
    return notice;
}

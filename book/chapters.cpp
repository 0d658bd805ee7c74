// SPDX-License-Identifier: MIT
#include "book/chapters.h"

#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/bookmarkfile.h"
#include "book/bookmarks.h"
#include "book/chapterdialogs.h"
#include "book/chapternames.h"
#include "book/chapterwindow.h"
#include "book/numbers.h"
#include "book/paths.h"
#include "platform/tv/dialogs/msgbox.h"
#include "platform/tv/view.h"

namespace {

// Moves between chapters through the numbers and names in BookState. A move saves CurrentChapter
// in PreviousChapter, sets the new number, has MakeChapterFileName derive the name and looks for
// the file before it closes a window. A missing file ends in NotFound, which names the number
// tried and only then restores the old one, so PreviousChapter must be set before it is called. A
// file that exists goes to OpenWithNotice, which changes the windows around the loading notice.
void NotFound() {
    MessageBox("Chapter " + IntToStr(BookState.CurrentChapter) + " could not be Found.", mfWarning | mfOKButton);
    BookState.CurrentChapter = BookState.PreviousChapter;
}

// The new chapter's window, read while the notice stands. closeOld drops
// the window the move leaves: before the notice goes up, or after it with
// noticeFirst (Select puts the notice up first).
void OpenWithNotice(bool closeOld, bool noticeFirst = false) {
    if (closeOld && !noticeFirst) CloseChapterWindow();
    TView* notice = ShowLoadingNotice();
    if (closeOld && noticeFirst) CloseChapterWindow();
    OpenChapterWindow(BookState.ChapterFileName);
    delete notice;
}

}   // namespace

void PrevChapter() {
    BookState.PreviousChapter = BookState.CurrentChapter;
    BookState.CurrentChapter = static_cast<int16_t>(BookState.CurrentChapter - 1);
    // Chapter 0 cannot be reached by this move: from chapter 1 the number becomes 0, the message
    // names chapter 1, and the number goes back before a file name is made.
    if (BookState.CurrentChapter <= 0) {
        MessageBox("You Can Not go below Chapter " + IntToStr(BookState.PreviousChapter), mfWarning | mfOKButton);
        BookState.CurrentChapter = BookState.PreviousChapter;
        return;
    }
    MakeChapterFileName();
    if (!FileExists(BookState.ChapterFileName)) return NotFound();
    OpenWithNotice(true);
}

void NextChapter() {
    BookState.PreviousChapter = BookState.CurrentChapter;
    BookState.CurrentChapter = static_cast<int16_t>(BookState.CurrentChapter + 1);
    MakeChapterFileName();
    if (!FileExists(BookState.ChapterFileName)) return NotFound();
    // The chapter-0 window stays behind chapter 1.
    OpenWithNotice(BookState.CurrentChapter > 1);
}

bool GoToChapter(int16_t chapter) {
    BookState.PreviousChapter = BookState.CurrentChapter;
    BookState.CurrentChapter = chapter;
    MakeChapterFileName();
    if (!FileExists(BookState.ChapterFileName)) {
        NotFound();
        return false;
    }
    OpenWithNotice(BookState.PreviousChapter != 0, true);
    return ChapterWindow != nullptr;
}

void SelectChapter() {
    const TChapterChoice choice = AskChapter();
    // The dialog hands back a number even when cancelled, so Chosen decides, not the number.
    if (choice.Chosen) GoToChapter(choice.Number);
}

void ContentsChapter() {
    const int chosen = ChooseFromContents();
    // Chapter 0 is a valid choice; only -1 means that none was made.
    if (chosen >= 0) GoToChapter(static_cast<int16_t>(chosen));
}

void OpenBook() {
    BookState.BookFileName = FirstChapterName;
    ChooseBookmarkFile();
    OpenChapterWindow(BookState.BookFileName);
    RestoreBookmark();
}

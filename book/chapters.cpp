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

void NotFound() {
    MessageBox("Chapter " + IntToStr(CurrentChapter) + " could not be Found.", mfWarning | mfOKButton);
    CurrentChapter = PreviousChapter;
}

// The new chapter's window, read while the notice stands. closeOld drops
// the window the move leaves: before the notice goes up, or after it with
// noticeFirst (Select puts the notice up first).
void OpenWithNotice(bool closeOld, bool noticeFirst = false) {
    if (closeOld && !noticeFirst) CloseChapterWindow();
    TView* notice = ShowLoadingNotice();
    if (closeOld && noticeFirst) CloseChapterWindow();
    OpenChapterWindow(ChapterFileName);
    delete notice;
}

}  // namespace

void PrevChapter() {
    PreviousChapter = CurrentChapter;
    CurrentChapter = static_cast<int16_t>(CurrentChapter - 1);
    if (CurrentChapter <= 0) {
        MessageBox("You Can Not go below Chapter " + IntToStr(PreviousChapter), mfWarning | mfOKButton);
        CurrentChapter = PreviousChapter;
        return;
    }
    MakeChapterFileName();
    if (!FileExists(ChapterFileName)) return NotFound();
    OpenWithNotice(true);
}

void NextChapter() {
    PreviousChapter = CurrentChapter;
    CurrentChapter = static_cast<int16_t>(CurrentChapter + 1);
    MakeChapterFileName();
    if (!FileExists(ChapterFileName)) return NotFound();
    // The chapter-0 window stays behind chapter 1.
    OpenWithNotice(CurrentChapter > 1);
}

bool GoToChapter(int16_t chapter) {
    PreviousChapter = CurrentChapter;
    CurrentChapter = chapter;
    MakeChapterFileName();
    if (!FileExists(ChapterFileName)) {
        NotFound();
        return false;
    }
    OpenWithNotice(PreviousChapter != 0, true);
    return ChapterWindow != nullptr;
}

void SelectChapter() {
    const TChapterChoice choice = AskChapter();
    if (choice.Chosen) GoToChapter(choice.Number);
}

void OpenBook() {
    BookFileName = FirstChapterName;
    ChooseBookmarkFile();
    OpenChapterWindow(BookFileName);
    RestoreBookmark();
}

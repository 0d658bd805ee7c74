#include "book/bookmarks.h"

#include <optional>

#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/chapternames.h"
#include "book/chapterwindow.h"
#include "book/chapterdialogs.h"
#include "book/paths.h"
#include "platform/dos/dos.h"
#include "platform/tv/msgbox.h"

namespace {

bool IsAbsolute(std::string_view dir) {
    return !dir.empty() && (dir[0] == '/' || dir[0] == '\\');
}

// The chapter's path as the record can hold it: whole, else relative to the
// bookmark file's directory; nothing when neither fits.
std::optional<std::string> RecordPath(std::string_view chapterFile) {
    std::string path = FullName(chapterFile);
    if (path.size() <= TString<79>::Capacity()) return path;
    path = RelativePath(path, DirOf(BookmarkFileName));
    if (path.size() <= TString<79>::Capacity()) return path;
    return std::nullopt;
}

}  // namespace

void SaveBookmark() {
    // Checked before the file is touched, so a refused save leaves the earlier bookmark.
    std::optional<std::string> path = RecordPath(ChapterFileName);
    if (!path) {
        MessageBox("The book's directory path is too long for a bookmark.", mfError | mfOKButton);
        return;
    }
    dos::TFile file;
    if (file.Open(BookmarkFileName, dos::omReadWrite, dos::fkRegularOnly) != 0)
        dos::Check(file.Open(BookmarkFileName, dos::omCreate, dos::fkRegularOnly));
    BookmarkRecord.Chapter = CurrentChapter;
    BookmarkRecord.ChapterPath = *path;
    dos::Check(file.Seek(0));
    dos::Check(file.Write(&BookmarkRecord, sizeof BookmarkRecord));
    dos::Check(file.Close());
}

void DeleteBookmark() {
    dos::TFile file;
    if (file.Open(BookmarkFileName, dos::omReadWrite, dos::fkRegularOnly) != 0) return;
    dos::Check(file.Close());
    dos::Check(dos::Erase(BookmarkFileName));
}

void RestoreBookmark() {
    if (!FileExists(BookmarkFileName)) return;
    TView* notice = ShowLoadingNotice();
    RestoreScrollPending = 1;

    dos::TFile file;
    dos::Check(file.Open(BookmarkFileName, dos::omReadWrite, dos::fkRegularOnly));
    dos::Check(file.Seek(0));
    TBookmarkRecord record;
    std::size_t got = 0;
    int code = file.Read(&record, sizeof record, got);
    if (code == 0 && (got < sizeof record || record.ChapterPath.Len > record.ChapterPath.Capacity()))
        code = dos::deReadFault;
    dos::Check(code);
    BookmarkRecord = record;
    CurrentChapter = BookmarkRecord.Chapter;

    // DriveOf names no drive on this platform's paths, and a DOS drive letter
    // has nothing to change to here: the directory alone decides.
    std::string dir = DirOf(BookmarkRecord.ChapterPath);
    if (!dir.empty()) {
        if (!IsAbsolute(dir)) dir = DirOf(BookmarkFileName) + "/" + dir;
        dos::Check(dos::ChDir(dir));
    }
    dos::Check(file.Close());

    MakeChapterFileName();
    OpenChapterWindow(ChapterFileName);
    delete notice;
}

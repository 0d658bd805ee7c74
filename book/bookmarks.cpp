// SPDX-License-Identifier: MIT
#include "book/bookmarks.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "book/bookmarkfile.h"
#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/text/booklimits.h"
#include "book/chapternames.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/chapterdialogs.h"
#include "book/paths.h"
#include "platform/dos/dos.h"
#include "platform/dos/workplace.h"
#include "platform/tv/desktop.h"
#include "platform/tv/program.h"
#include "platform/tv/dialogs/msgbox.h"

namespace {

bool IsAbsolute(std::string_view dir) { return !dir.empty() && (dir[0] == '/' || dir[0] == '\\'); }

// The chapter's path as the record can hold it: whole, else relative to the
// book's directory; nothing when neither fits.
std::optional<std::string> RecordPath(std::string_view chapterFile) {
    std::string path = FullName(chapterFile);
    // A bookmark kept apart from its book names the chapter from the book,
    // which may move (a made book's newer version takes the old one's place).
    const bool apart = BookmarkBase() != DirOf(BookState.BookmarkFileName);
    if (!apart && path.size() <= TString<79>::Capacity()) return path;
    path = RelativePath(path, BookmarkBase());
    if (path.size() <= TString<79>::Capacity()) return path;
    return std::nullopt;
}

// A message about the bookmark file, in a box wide and tall enough for the
// file's whole path.
void Report(const std::string& text, uint16_t options) {
    const int width = DeskTop ? std::clamp(DeskTop->Size.X, 40, 70) : 40;
    const int textWidth = width - 5;
    // Rows as the box's text wraps them, with one to spare for breaks at blanks.
    int rows = 1;
    std::size_t start = 0;
    for (std::size_t end; start <= text.size(); start = end + 1) {
        end = std::min(text.find('\r', start), text.size());
        rows += std::max<int>(1, static_cast<int>((end - start + textWidth - 1) / textWidth));
    }
    const int height = DeskTop ? std::clamp(rows + 5, 9, std::max(9, DeskTop->Size.Y)) : 9;
    TRect r(0, 0, width, height);
    if (DeskTop) r.Move(std::max(0, (DeskTop->Size.X - width) / 2), std::max(0, (DeskTop->Size.Y - height) / 2));
    MessageBoxRect(r, text, options);
}

// Enters a bookmark's directory: why it cannot be, "" when it was.
std::string Enter(const std::string& dir) {
    const int code = dos::ChDir(dir);
    if (code == 0) return "";
    if (code == dos::dePathNotFound || code == dos::deFileNotFound) return "its directory " + dir + " no longer exists";
    return "its directory " + dir + " cannot be entered (" + dos::LastErrorText() + ")";
}

// Reads the record and enters the directory of its chapter. Returns why
// the place cannot be restored, "" when it can; nothing is changed unless
// it can.
std::string ReadPlace(TBookmarkRecord& record) {
    // Read access is enough: a bookmark the user may not overwrite still restores.
    dos::TFile file;
    if (file.Open(BookmarkSource(), dos::omRead, dos::fkRegularOnly) != 0)
        return "it cannot be opened (" + dos::LastErrorText() + ")";
    char bytes[sizeof record];
    std::size_t got = 0;
    if (file.Read(bytes, sizeof bytes, got) != 0) return "it cannot be read (" + dos::LastErrorText() + ")";
    if (!DecodeBookmarkRecord(std::string_view(bytes, got), record)) return "it is damaged";

    // The book's own directory (the current one, where chapter 0 was read)
    // first, so a copied or renamed book keeps its place in its own files;
    // then the stored one, for a book spread over several directories.
    const std::string stored = BookmarkDirectory(record);
    if (record.Chapter >= 0 && record.Chapter <= MaxChapter) {
        const std::string chapter = ChapterName(record.Chapter);
        if (FileExists(chapter)) return "";
        if (!stored.empty() && FileExists(stored + "/" + chapter)) return Enter(stored);
    }
    // Neither holds it: the stored directory, whose loss is reported.
    return stored.empty() ? "" : Enter(stored);
}

// Writes BookmarkRecord as record 0 into a new file beside the bookmark file,
// the old file's further records after it, and puts the new file in the
// old one's place. On a failure the old file stays as it was and the new
// one is removed. Returns the DOS code and, on a failure, why.
int WriteBookmarkFile(std::string& why) {
    dos::TFile old;
    int code = old.Open(BookState.BookmarkFileName, dos::omReadWrite, dos::fkRegularOnly);
    const bool haveOld = code == 0;
    if (!haveOld && code != dos::deFileNotFound) {
        why = dos::LastErrorText();
        return code;
    }
    dos::TFile file;
    std::string tempName;
    dos::RemoveLeftoversBeside(BookState.BookmarkFileName);   // a killed save's
    code = file.CreateBeside(BookState.BookmarkFileName, tempName);
    if (code != 0) {
        why = dos::LastErrorText();
        return code;
    }
    code = file.Write(&BookState.BookmarkRecord, sizeof BookState.BookmarkRecord);
    if (code == 0 && haveOld) code = old.Seek(sizeof BookState.BookmarkRecord);
    char buf[4096];
    for (std::size_t got = sizeof buf; code == 0 && haveOld && got == sizeof buf;) {
        code = old.Read(buf, sizeof buf, got);
        if (code == 0 && got > 0) code = file.Write(buf, got);
    }
    if (code == 0) code = file.Commit();
    if (const int closed = file.Close(); code == 0) code = closed;
    if (code == 0) code = dos::Rename(tempName, BookState.BookmarkFileName);
    if (code != 0) {
        why = dos::LastErrorText();
        dos::Erase(tempName);
    }
    return code;
}

}   // namespace

bool DecodeBookmarkRecord(std::string_view bytes, TBookmarkRecord& record) {
    if (bytes.size() < sizeof record) return false;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record.ChapterPath.Len <= record.ChapterPath.Capacity();
}

std::string BookmarkDirectory(const TBookmarkRecord& record) {
    // DriveOf names no drive on this platform's paths, and a DOS drive letter
    // has nothing to change to here: the directory alone decides.
    std::string dir = DirOf(record.ChapterPath);
    if (!dir.empty() && !IsAbsolute(dir)) dir = BookmarkBase() + "/" + dir;
    return dir;
}

TSaveResult SaveBookmarkQuietly(std::string& why) {
    // Checked before the file is touched, so a refused save leaves the earlier bookmark.
    std::optional<std::string> path = RecordPath(BookState.ChapterFileName);
    if (!path) {
        why = "The book's directory path is too long for a bookmark.";
        return srPathTooLong;
    }
    BookState.BookmarkRecord.Chapter = BookState.CurrentChapter;
    BookState.BookmarkRecord.ChapterPath = *path;
    if (!PrepareBookmarkDirectory(why)) {
        why = "The bookmark could not be saved: " + why + ".";
        return srNotWritten;
    }
    if (WriteBookmarkFile(why) != 0) {
        why = "The bookmark could not be saved in " + BookState.BookmarkFileName + ": " + why + ".";
        return srNotWritten;
    }
    NoteBookmarkSaved();
    return srSaved;
}

TSaveResult SaveShownPlaceQuietly(std::string& why) {
    if (!ChapterEverShown) return srSaved;
    if (!ChapterWindow || BookState.CurrentChapter != ShownChapter) {
        // A move under way: the place it leaves. The window behind, drawn
        // since, has put its own scroll in the record.
        if (ChapterWindow) ShownScroll = ChapterWindow->Viewer->Delta;   // left open under the new one
        BookState.CurrentChapter = ShownChapter;
        BookState.ChapterFileName = ShownChapterFile;
        BookState.BookmarkRecord.ScrollX = static_cast<int16_t>(ShownScroll.X);
        BookState.BookmarkRecord.ScrollY = static_cast<int16_t>(ShownScroll.Y);
    }
    return SaveBookmarkQuietly(why);
}

void SaveBookmark() {
    std::string why;
    switch (SaveBookmarkQuietly(why)) {
    case srSaved:
        if (BookmarkAway())
            Report("The book's directory cannot be written, so the bookmark is kept in " + BookState.BookmarkFileName +
                       ".",
                   mfInformation | mfOKButton);
        break;
    case srPathTooLong: MessageBox(why, mfError | mfOKButton); break;
    case srNotWritten: Report(why, mfError | mfOKButton); break;
    }
}

void DeleteBookmark() {
    dos::TFile file;
    int code = file.Open(BookState.BookmarkFileName, dos::omReadWrite, dos::fkRegularOnly);
    if (code == dos::deFileNotFound || code == dos::dePathNotFound) return;
    if (code == 0) code = file.Close();
    if (code == 0) code = dos::Erase(BookState.BookmarkFileName);
    if (code != 0)
        Report(
            "The bookmark file " + BookState.BookmarkFileName + " could not be deleted: " + dos::LastErrorText() + ".",
            mfError | mfOKButton);
}

void RestoreBookmark() {
    dos::RemoveLeftoversBeside(BookState.BookmarkFileName);   // what a killed run's save left
    const std::string source = BookmarkSource();
    if (!FileExists(source)) return;
    TView* notice = ShowLoadingNotice();
    RestoreScrollPending = 1;

    TBookmarkRecord record;
    const std::string problem = ReadPlace(record);
    if (!problem.empty()) {
        // As if there were no bookmark: chapter 0 in the start directory.
        RestoreScrollPending = 0;
        delete notice;
        Report("The place kept in " + source + " could not be restored: " + problem + ".", mfWarning | mfOKButton);
        return;
    }
    BookState.BookmarkRecord = record;
    BookState.CurrentChapter = BookState.BookmarkRecord.Chapter;
    MakeChapterFileName();
    OpenChapterWindow(BookState.ChapterFileName);
    delete notice;
}

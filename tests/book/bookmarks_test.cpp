// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/bookmarks.h"
#include "book/chapters.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "platform/dos/cachedir.h"
#include "platform/dos/dos.h"
#include "platform/dos/fault.h"
#include "tests/book/bookfixture.h"
#include "tests/harness/files.h"
#include "tests/harness/tmpfsmount.h"

namespace fs = std::filesystem;

namespace {

// Exercises saving, restoring and deleting the bookmark through the headless screen and real
// files. A test lays out chapter files, calls OpenBook, SaveBookmark or DeleteBookmark, and then
// compares the stored record, the window titles and the text drawn. Restart plays the part of a
// new run by resetting the state that a fresh start would not have. Keys that close a message box
// must be queued before the call that shows it; a count of zero from Pending() afterwards shows
// that the box came and took its key.
class Bookmarks : public BookTest {
protected:
    // The book's chapters 0 to last in dir, chapter 5 of 100 numbered lines.
    // A book spread over two directories has chapter 5 only in the second.
    void WriteBookIn(const fs::path& dir, int last = 5) const {
        fs::create_directories(dir);
        for (int i = 0; i <= last; ++i) {
            std::string text;
            for (int n = 1; n <= (i == 5 ? 100 : 3); ++n)
                text += "chapter " + std::to_string(i) + " line " + std::to_string(n) + "\r\n";
            // Only one digit follows the fixed "00", so last may be at most 9.
            WriteFile(dir / ("GLIMWORT.00" + std::to_string(i)), text);
        }
    }
    // Chapter 5 shown with its 41st line at the top, from dir.
    void ReadChapter5At41(const fs::path& dir) {
        ASSERT_EQ(dos::ChDir(dir.string()), 0);
        // The keys are queued before SelectChapter, which reads them while its dialog is open.
        Key(kbBack);
        Type("5");
        Key(kbEnter);
        SelectChapter();
        ASSERT_NE(ChapterWindow, nullptr);
        ChapterWindow->Viewer->ScrollTo(0, 40);
    }
    std::string File() const { return ReadFile(BookState.BookmarkFileName); }
    TBookmarkRecord Record() const {
        TBookmarkRecord r{};
        std::string f = File();
        // Copies no more than the file holds; a short file leaves the rest of the record zero.
        std::memcpy(&r, f.data(), std::min(f.size(), sizeof r));
        return r;
    }
    void WriteRecord(int16_t chapter, int16_t scrollY, const std::string& path) const {
        TBookmarkRecord r{};
        r.Chapter = chapter;
        r.ScrollY = scrollY;
        r.ChapterPath = path;
        // The record goes into Dir whatever BookmarkFileName says at the time.
        Write("GLIMWORT.BMK", std::string(reinterpret_cast<const char*>(&r), sizeof r));
    }
    // What the next start does: chapter 0 from Dir, then the bookmark.
    void Restart() {
        // Old windows go first, so that Titles afterwards lists only what OpenBook opened.
        CloseWindows();
        ASSERT_EQ(dos::ChDir(Dir.string()), 0);
        BookState.BookmarkRecord = {};
        BookState.CurrentChapter = 0;
        OpenBook();
    }
    std::string TopText() const { return ScreenAt(1, 2, 20); }
};

TEST_F(Bookmarks, SaveWritesChapterLineAndPathInNinetySixBytes) {
    WriteBookIn(Dir);
    OpenBook();
    ReadChapter5At41(Dir);
    SaveBookmark();
    ASSERT_EQ(File().size(), 96u);
    TBookmarkRecord r = Record();
    EXPECT_EQ(r.Chapter, 5);
    EXPECT_EQ(r.ScrollX, 0);
    EXPECT_EQ(r.ScrollY, 40);
    EXPECT_EQ(r.ChapterPath.View(), (Dir / "GLIMWORT.005").string());

    // A second save replaces the first.
    ChapterWindow->Viewer->ScrollTo(0, 7);
    SaveBookmark();
    ASSERT_EQ(File().size(), 96u);
    EXPECT_EQ(Record().ScrollY, 7);

    Restart();
    // Chapter 0 is opened first and the bookmark's chapter after it, which puts chapter 5 in
    // front.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.005", "GLIMWORT.000"}));
    EXPECT_EQ(TopText(), "chapter 5 line 8    ");
    EXPECT_EQ(BookState.CurrentChapter, 5);
    EXPECT_EQ(RestoreScrollPending, 0);
}

TEST_F(Bookmarks, SaveRightAfterStartHoldsChapterZeroAndTheDirectory) {
    WriteBookIn(Dir);
    OpenBook();
    SaveBookmark();
    TBookmarkRecord r = Record();
    EXPECT_EQ(r.Chapter, 0);
    // With no chapter chosen yet, the path is the directory with a closing slash and no file name.
    EXPECT_EQ(r.ChapterPath.View(), Dir.string() + "/");
    Restart();
    // The restored chapter 0 gets a window of its own beside the one every start opens, hence the
    // same title twice.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000", "GLIMWORT.000"}));
}

TEST_F(Bookmarks, RestoreGoesToTheStoredDirectory) {
    fs::path book = Dir / "disk2";
    WriteBookIn(book);
    // Dir stops at chapter 4, so chapter 5 can only come from disk2.
    WriteBookIn(Dir, 4);
    WriteRecord(5, 40, (book / "GLIMWORT.005").string());
    // An arbitrary value that shows the restore leaves PreviousChapter alone.
    BookState.PreviousChapter = 7;
    OpenBook();
    EXPECT_EQ(fs::current_path(), book);
    EXPECT_EQ(BookState.CurrentChapter, 5);
    EXPECT_EQ(BookState.PreviousChapter, 7);
    EXPECT_EQ(TopText(), "chapter 5 line 41   ");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.005", "GLIMWORT.000"}));

    // The bookmark file stays in the start-up directory.
    ChapterWindow->Viewer->ScrollTo(0, 9);
    SaveBookmark();
    // The current directory is now the book's, so a bookmark name without its directory would have
    // ended up here.
    EXPECT_FALSE(fs::exists(book / "GLIMWORT.BMK"));
    EXPECT_EQ(BookState.BookmarkFileName, (Dir / "GLIMWORT.BMK").string());
    EXPECT_EQ(Record().ScrollY, 9);
    EXPECT_EQ(Record().ChapterPath.View(), (book / "GLIMWORT.005").string());
}

TEST_F(Bookmarks, LongBookPathIsStoredRelativeToTheBookmarkFile) {
    // Relative to Dir the chapter path is 60 + 1 + 12 = 73 characters, which fits in the record;
    // with Dir in front it does not.
    fs::path book = Dir / std::string(60, 'b');
    WriteBookIn(Dir, 4);
    WriteBookIn(book);
    OpenBook();
    ReadChapter5At41(book);
    SaveBookmark();
    EXPECT_EQ(Record().ChapterPath.View(), std::string(60, 'b') + "/GLIMWORT.005");
    Restart();
    EXPECT_EQ(fs::current_path(), book);
    EXPECT_EQ(TopText(), "chapter 5 line 41   ");
}

TEST_F(Bookmarks, PathTooLongEvenRelativeIsRefusedAndTheOldBookmarkStays) {
    // Even the relative path is 100 + 1 + 12 = 113 characters, more than the whole 96-byte record.
    fs::path book = Dir / std::string(100, 'b');
    WriteBookIn(Dir);
    WriteBookIn(book);
    OpenBook();
    ReadChapter5At41(book);
    Key(kbEnter);
    SaveBookmark();
    // The box wraps its message and Showed looks at single rows, so the two rows are checked
    // apart.
    EXPECT_TRUE(Showed("The book's directory path is too"));
    EXPECT_TRUE(Showed("long for a bookmark."));
    EXPECT_FALSE(fs::exists(BookState.BookmarkFileName));

    // The first refusal had no file to lose; this one must leave an existing bookmark unchanged
    // byte for byte.
    WriteRecord(3, 2, "earlier");
    std::string earlier = File();
    Key(kbEnter);
    SaveBookmark();
    EXPECT_EQ(File(), earlier);
    EXPECT_EQ(Driver.Pending(), 0u);
}

TEST_F(Bookmarks, DeleteErasesAndASecondDeleteDoesNothing) {
    WriteRecord(1, 0, Dir.string() + "/");
    // A key that no message box may take.
    Key(kbEnter);
    DeleteBookmark();
    EXPECT_FALSE(fs::exists(BookState.BookmarkFileName));
    DeleteBookmark();
    EXPECT_FALSE(fs::exists(BookState.BookmarkFileName));
    EXPECT_EQ(Driver.Pending(), 1u);
}

TEST_F(Bookmarks, ChapterOutsideTheBookLeavesOnlyChapterZero) {
    WriteBookIn(Dir);
    // Chapter names end at 999, so 1000 has none and the message shows an empty file name.
    WriteRecord(1000, 0, Dir.string() + "/");
    Key(kbEnter);
    OpenBook();
    EXPECT_TRUE(Showed("Cannot open file ."));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000"}));
    // The number from the record stays in CurrentChapter although no window could be opened for
    // it.
    EXPECT_EQ(BookState.CurrentChapter, 1000);
    EXPECT_EQ(ChapterWindow, nullptr);
}

TEST_F(Bookmarks, DosStylePathRestoresWhereItsDirectoryExists) {
    WriteBookIn(Dir, 4);
    WriteBookIn(Dir / "sub");
    // To reach the directory, the restore has to drop the drive letter and turn the backslashes
    // back into slashes.
    std::string dosPath = "C:" + (Dir / "sub").string() + "/GLIMWORT.005";
    for (char& c : dosPath)
        if (c == '/') c = '\\';
    WriteRecord(5, 0, dosPath);
    OpenBook();
    EXPECT_EQ(fs::current_path(), Dir / "sub");
    EXPECT_EQ(TopText(), "chapter 5 line 1    ");
}

// A record with a chapter path, as bytes.
std::string RecordBytes(const std::string& path) {
    TBookmarkRecord r{};
    r.Chapter = 5;
    r.ScrollY = 40;
    r.ChapterPath = path;
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

TEST_F(Bookmarks, APlaceThatCannotBeRestoredIsReportedAndChapterZeroStays) {
    WriteBookIn(Dir, 4);
    std::string longLength = RecordBytes("");
    // Byte 6 is the path's length; 200 would run past the end of the 96-byte record.
    longLength[6] = static_cast<char>(200);
    struct {
        const char* Name;
        std::string Bytes;
        std::string Why;
    } cases[] = {
        {"empty file", "", "it is damaged."},
        {"40 bytes", RecordBytes(Dir.string() + "/").substr(0, 40), "it is damaged."},
        {"95 bytes", RecordBytes(Dir.string() + "/").substr(0, 95), "it is damaged."},
        {"length byte 80",
         [] {
             // The size is right and the rest is zero, so the length byte alone makes this record
             // count as damaged.
             std::string r(96, '\0');
             r[6] = 80;
             return r;
         }(),
         "it is damaged."},
        {"length byte 200", longLength, "it is damaged."},
        {"directory gone", RecordBytes((Dir / "gone" / "GLIMWORT.005").string()),
         "its directory " + (Dir / "gone").string() + " no longer exists."},
        {"DOS path with no such directory", RecordBytes("C:\\NO\\SUCH\\GLIMWORT.005"),
         "its directory \\NO\\SUCH no longer exists."},
        {"directory is a file", RecordBytes((Dir / "GLIMWORT.001" / "GLIMWORT.005").string()),
         "its directory " + (Dir / "GLIMWORT.001").string() + " no longer exists."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CloseWindows();
        BookState.CurrentChapter = 0;
        // Without this, a box from an earlier case could satisfy the check on the message.
        Driver.Shots.clear();
        Write("GLIMWORT.BMK", c.Bytes);
        Key(kbEnter);
        OpenBook();
        std::string want = "The place kept in " + BookState.BookmarkFileName + " could not be restored: " + c.Why;
        // BoxText leaves out every blank, so the expected text must lose its own before the two
        // are compared.
        std::erase(want, ' ');
        EXPECT_EQ(BoxText("The place kept in"), want);
        EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000"}));
        EXPECT_EQ(BookState.CurrentChapter, 0);
        // A failed restore must not leave the program in another directory, nor a scroll position
        // waiting for the next chapter.
        EXPECT_EQ(fs::current_path(), Dir);
        EXPECT_EQ(RestoreScrollPending, 0);
        // The unusable bookmark is reported but not repaired or erased.
        EXPECT_EQ(File(), c.Bytes);
        EXPECT_EQ(Driver.Pending(), 0u);
    }
}

TEST_F(Bookmarks, ABookmarkThatIsNotAFileIsNeitherRestoredNorReplaced) {
    WriteBookIn(Dir);
    struct {
        const char* Name;
        // Each case makes its own kind of entry under the bookmark's name. A plain open of a fifo
        // for reading waits for a writer, so code that did not guard against it would hang here.
        void (*Make)(const fs::path&);
        const char* Why;
    } cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "Not a regular file"},
        {"directory", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CloseWindows();
        // Takes away the fifo or directory of the case before, since neither can be created over
        // an existing entry.
        fs::remove_all(BookState.BookmarkFileName);
        c.Make(BookState.BookmarkFileName);
        Key(kbEnter);
        OpenBook();
        std::string want = "The place kept in " + BookState.BookmarkFileName +
                           " could not be restored: it cannot be opened (" + c.Why + ").";
        std::erase(want, ' ');
        EXPECT_EQ(BoxText("The place kept in"), want);
        EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000"}));

        // Opening, saving and deleting each show a box of their own, so each needs its own Enter.
        Key(kbEnter);
        SaveBookmark();
        want = "The bookmark could not be saved in " + BookState.BookmarkFileName + ": " + c.Why + ".";
        std::erase(want, ' ');
        EXPECT_EQ(BoxText("The bookmark could not"), want);
        Key(kbEnter);
        DeleteBookmark();
        want = "The bookmark file " + BookState.BookmarkFileName + " could not be deleted: " + c.Why + ".";
        std::erase(want, ' ');
        EXPECT_EQ(BoxText("The bookmark file"), want);
        // The entry must still be of the kind that was made; the first letter of the case's name
        // tells which.
        EXPECT_EQ(fs::status(BookState.BookmarkFileName).type(),
                  c.Name[0] == 'f' ? fs::file_type::fifo : fs::file_type::directory);
        EXPECT_EQ(Driver.Pending(), 0u);
    }
}

// The directory's entries other than the book's chapters.
std::vector<std::string> OtherFiles(const fs::path& dir) {
    // rfind from position 0 tests for a prefix. "GLIMWORT.00" covers chapters 0 to 9, so the
    // bookmark and any temporary file beside it are listed.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("GLIMWORT.00", 0) != 0) names.push_back(e.path().filename().string());
    return names;
}

TEST_F(Bookmarks, AFailedSaveKeepsTheEarlierBookmarkWhole) {
    WriteBookIn(Dir);
    OpenBook();
    ReadChapter5At41(Dir);
    // Records after the first are kept as they are.
    const std::string earlier = RecordBytes((Dir / "GLIMWORT.003").string()) + std::string(96, 'x');
    Write("GLIMWORT.BMK", earlier);
    // Each case makes another step of the save fail, so the old file has to survive whichever step
    // breaks.
    struct {
        dos::TIoOp Op;
        int Err;
    } cases[] = {
        {dos::ioWrite, ENOSPC}, {dos::ioCommit, EIO}, {dos::ioRename, EXDEV},
        {dos::ioOpen, EACCES},  {dos::ioRead, EIO},   // reading the records after the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Op) + " " + std::strerror(c.Err));
        dos::InjectIoError(c.Op, c.Err);
        Key(kbEnter);
        SaveBookmark();
        // The fault is cleared before anything else is checked, so that it cannot reach the next
        // case.
        dos::InjectIoError(c.Op, 0, 0);
        std::string want = std::string("The bookmark could not be saved in ") + BookState.BookmarkFileName + ": " +
                           std::strerror(c.Err) + ".";
        std::erase(want, ' ');
        // Shots still holds the boxes of earlier cases, but BoxText starts from the latest screen.
        EXPECT_EQ(BoxText("The bookmark could not"), want);
        EXPECT_EQ(File(), earlier);
        // A failed save must also take its temporary file away; only the bookmark itself may
        // remain.
        EXPECT_EQ(OtherFiles(Dir), std::vector<std::string>{"GLIMWORT.BMK"});
        EXPECT_EQ(Driver.Pending(), 0u);
    }
    // With no fault set the same save goes through, replacing the first 96 bytes and nothing after
    // them.
    SaveBookmark();
    EXPECT_EQ(File().substr(96), std::string(96, 'x'));
    EXPECT_EQ(Record().Chapter, 5);
    EXPECT_EQ(Record().ScrollY, 40);
    EXPECT_EQ(OtherFiles(Dir), std::vector<std::string>{"GLIMWORT.BMK"});
}

TEST_F(Bookmarks, ASaveIntoADirectoryThatIsGoneIsReported) {
    WriteBookIn(Dir);
    OpenBook();
    BookState.BookmarkFileName = (Dir / "gone" / "GLIMWORT.BMK").string();
    Key(kbEnter);
    SaveBookmark();
    std::string want =
        "The bookmark could not be saved in " + BookState.BookmarkFileName + ": No such file or directory.";
    std::erase(want, ' ');
    EXPECT_EQ(BoxText("The bookmark could not"), want);
    // The save reports the missing directory and does not create it.
    EXPECT_FALSE(fs::exists(Dir / "gone"));
}

TEST_F(Bookmarks, AFailedDeleteIsReportedAndTheBookmarkStays) {
    WriteRecord(1, 0, Dir.string() + "/");
    const std::string earlier = File();
    dos::InjectIoError(dos::ioUnlink, EBUSY);
    Key(kbEnter);
    DeleteBookmark();
    std::string want =
        "The bookmark file " + BookState.BookmarkFileName + " could not be deleted: " + std::strerror(EBUSY) + ".";
    std::erase(want, ' ');
    EXPECT_EQ(BoxText("The bookmark file"), want);
    EXPECT_EQ(File(), earlier);
}

TEST_F(Bookmarks, AReadOnlyBookKeepsItsPlaceInTheStateDirectoryAcrossRuns) {
    const fs::path disk = Dir / "ro";
    TTmpfsMount tmpfs(disk);
    // Mounting needs rights that not every machine gives the tests, so the test is skipped there
    // and does not fail.
    if (!tmpfs.Mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    WriteBookIn(disk);
    BookState.BookmarkFileName = (Dir / "GLIMWORT.BMK").string();
    WriteRecord(5, 40, (disk / "GLIMWORT.005").string());
    // WriteRecord writes only into Dir, so the record is copied to the disk, and this has to
    // happen before the disk becomes read-only.
    fs::copy_file(Dir / "GLIMWORT.BMK", disk / "GLIMWORT.BMK");
    const std::string shipped = File();
    ASSERT_TRUE(tmpfs.MakeReadOnly());
    setenv("XDG_STATE_HOME", (Dir / "state").c_str(), 1);

    // The bookmark the directory holds is read while the state has none.
    ASSERT_EQ(dos::ChDir(disk.string()), 0);
    OpenBook();
    // The state directory has a subdirectory for each book, named by a key made from the book's
    // directory, so bookmarks of different books do not collide.
    const std::string kept = (Dir / "state/quirestack-reader" / dos::CacheKey(disk.string()) / "GLIMWORT.BMK").string();
    ASSERT_EQ(BookState.BookmarkFileName, kept);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.005", "GLIMWORT.000"}));
    EXPECT_EQ(TopText(), "chapter 5 line 41   ");

    ChapterWindow->Viewer->ScrollTo(0, 60);
    Key(kbEnter);   // closes the box that says where the bookmark went
    SaveBookmark();
    std::string want = "The book's directory cannot be written, so the bookmark is kept in " + kept + ".";
    std::erase(want, ' ');
    // Only the start is compared, as the box may go on after this sentence.
    EXPECT_EQ(BoxText("The book's directory").substr(0, want.size()), want);
    EXPECT_EQ(ReadFile(disk / "GLIMWORT.BMK"), shipped);

    // The next run restores the place saved in the state directory.
    CloseWindows();
    // Restart would change to Dir, but this run has to begin in the read-only directory, so its
    // steps are written out here.
    BookState.BookmarkRecord = {};
    BookState.CurrentChapter = 0;
    ASSERT_EQ(dos::ChDir(disk.string()), 0);
    OpenBook();
    EXPECT_EQ(TopText(), "chapter 5 line 61   ");
    EXPECT_EQ(Driver.Pending(), 0u);
    unsetenv("XDG_STATE_HOME");
    // A file system cannot be unmounted normally while it holds the current directory, so the test
    // leaves it before tmpfs is destroyed.
    fs::current_path(Dir);
}

// A save cut off by kill -9 leaves its temporary file (GLIMWORT.BMK.PID-N);
// the next start takes away those whose process is gone.
TEST_F(Bookmarks, TheNextStartRemovesWhatAKilledSaveLeft) {
    WriteBookIn(Dir);
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // _exit ends the child at once, without running the exit handlers or flushing the output
    // buffers it copied from the test.
    if (gone == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process number and would pass for a
    // running process.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = "GLIMWORT.BMK." + std::to_string(gone) + "-0";
    // This test's own process number stands for a save still running, whose file must not be
    // touched.
    const std::string live = "GLIMWORT.BMK." + std::to_string(getpid()) + "-3";   // a save under way
    Write(dead, "half a record");
    Write(live, "half a record");
    Restart();
    EXPECT_FALSE(fs::exists(Dir / dead));
    EXPECT_TRUE(fs::exists(Dir / live));
    // The leftover is put back to show that a save clears it away too, not just a start.
    Write(dead, "half a record");
    SaveBookmark();
    EXPECT_FALSE(fs::exists(Dir / dead));
    EXPECT_EQ(File().size(), 96u);
}

}   // namespace

#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/bookmarks.h"
#include "book/chapters.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "platform/dos/dos.h"
#include "tests/book/bookfixture.h"

namespace fs = std::filesystem;

namespace {

class Bookmarks : public BookTest {
protected:
    // The book in dir (Dir when empty), chapter 5 of 100 numbered lines.
    void WriteBookIn(const fs::path& dir) const {
        fs::create_directories(dir);
        for (int i = 0; i <= 5; ++i) {
            std::string name = "GLIMWORT.00" + std::to_string(i);
            std::ofstream out(dir / name, std::ios::binary);
            for (int n = 1; n <= (i == 5 ? 100 : 3); ++n) out << "chapter " << i << " line " << n << "\r\n";
        }
    }
    // Chapter 5 shown with its 41st line at the top, from dir.
    void ReadChapter5At41(const fs::path& dir) {
        ASSERT_EQ(dos::ChDir(dir.string()), 0);
        Key(kbBack);
        Type("5");
        Key(kbEnter);
        SelectChapter();
        ASSERT_NE(ChapterWindow, nullptr);
        ChapterWindow->Viewer->ScrollTo(0, 40);
    }
    std::string File() const {
        std::ifstream in(BookmarkFileName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    TBookmarkRecord Record() const {
        TBookmarkRecord r{};
        std::string f = File();
        std::memcpy(&r, f.data(), std::min(f.size(), sizeof r));
        return r;
    }
    void WriteRecord(int16_t chapter, int16_t scrollY, const std::string& path) const {
        TBookmarkRecord r{};
        r.Chapter = chapter;
        r.ScrollY = scrollY;
        r.ChapterPath = path;
        Write("GLIMWORT.BMK", std::string(reinterpret_cast<const char*>(&r), sizeof r));
    }
    // What the next start does: chapter 0 from Dir, then the bookmark.
    void Restart() {
        CloseWindows();
        ASSERT_EQ(dos::ChDir(Dir.string()), 0);
        BookmarkRecord = {};
        CurrentChapter = 0;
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
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.005", "GLIMWORT.000"}));
    EXPECT_EQ(TopText(), "chapter 5 line 8    ");
    EXPECT_EQ(CurrentChapter, 5);
    EXPECT_EQ(RestoreScrollPending, 0);
}

TEST_F(Bookmarks, SaveRightAfterStartHoldsChapterZeroAndTheDirectory) {
    WriteBookIn(Dir);
    OpenBook();
    SaveBookmark();
    TBookmarkRecord r = Record();
    EXPECT_EQ(r.Chapter, 0);
    EXPECT_EQ(r.ChapterPath.View(), Dir.string() + "/");
    Restart();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000", "GLIMWORT.000"}));
}

TEST_F(Bookmarks, RestoreGoesToTheStoredDirectory) {
    fs::path book = Dir / "disk2";
    WriteBookIn(book);
    WriteBookIn(Dir);
    WriteRecord(5, 40, (book / "GLIMWORT.005").string());
    PreviousChapter = 7;
    OpenBook();
    EXPECT_EQ(fs::current_path(), book);
    EXPECT_EQ(CurrentChapter, 5);
    EXPECT_EQ(PreviousChapter, 7);
    EXPECT_EQ(TopText(), "chapter 5 line 41   ");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.005", "GLIMWORT.000"}));

    // The bookmark file stays in the start-up directory.
    ChapterWindow->Viewer->ScrollTo(0, 9);
    SaveBookmark();
    EXPECT_FALSE(fs::exists(book / "GLIMWORT.BMK"));
    EXPECT_EQ(BookmarkFileName, (Dir / "GLIMWORT.BMK").string());
    EXPECT_EQ(Record().ScrollY, 9);
    EXPECT_EQ(Record().ChapterPath.View(), (book / "GLIMWORT.005").string());
}

TEST_F(Bookmarks, LongBookPathIsStoredRelativeToTheBookmarkFile) {
    fs::path book = Dir / std::string(60, 'b');
    WriteBookIn(Dir);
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
    fs::path book = Dir / std::string(100, 'b');
    WriteBookIn(Dir);
    WriteBookIn(book);
    OpenBook();
    ReadChapter5At41(book);
    Key(kbEnter);
    SaveBookmark();
    EXPECT_TRUE(Showed("The book's directory path is too"));
    EXPECT_TRUE(Showed("long for a bookmark."));
    EXPECT_FALSE(fs::exists(BookmarkFileName));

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
    EXPECT_FALSE(fs::exists(BookmarkFileName));
    DeleteBookmark();
    EXPECT_FALSE(fs::exists(BookmarkFileName));
    EXPECT_EQ(Driver.Pending(), 1u);
}

TEST_F(Bookmarks, ChapterOutsideTheBookLeavesOnlyChapterZero) {
    WriteBookIn(Dir);
    WriteRecord(1000, 0, Dir.string() + "/");
    Key(kbEnter);
    OpenBook();
    EXPECT_TRUE(Showed("Cannot open file ."));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000"}));
    EXPECT_EQ(CurrentChapter, 1000);
    EXPECT_EQ(ChapterWindow, nullptr);
}

TEST_F(Bookmarks, DosStylePathRestoresWhereItsDirectoryExists) {
    WriteBookIn(Dir);
    WriteBookIn(Dir / "sub");
    std::string dosPath = "C:" + (Dir / "sub").string() + "/GLIMWORT.005";
    for (char& c : dosPath) if (c == '/') c = '\\';
    WriteRecord(5, 0, dosPath);
    OpenBook();
    EXPECT_EQ(fs::current_path(), Dir / "sub");
    EXPECT_EQ(TopText(), "chapter 5 line 1    ");
}

using BookmarksDeathTest = Bookmarks;

TEST_F(BookmarksDeathTest, FailuresMakeTheRunTimeStop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteBookIn(Dir);
    struct { const char* Name; std::string Bytes; int Code; } cases[] = {
        {"short record", std::string(50, '\0'), 100},
        {"length byte above 79", [] {
             std::string r(96, '\0');
             r[6] = 80;
             return r;
         }(), 100},
        {"directory missing", [&] {
             TBookmarkRecord r{};
             r.ChapterPath = (Dir / "gone" / "GLIMWORT.001").string();
             return std::string(reinterpret_cast<const char*>(&r), sizeof r);
         }(), 3},
        {"DOS path with no such directory", [] {
             TBookmarkRecord r{};
             r.ChapterPath = "C:\\NO\\SUCH\\GLIMWORT.001";
             return std::string(reinterpret_cast<const char*>(&r), sizeof r);
         }(), 3},
    };
    for (const auto& c : cases) {
        Write("GLIMWORT.BMK", c.Bytes);
        EXPECT_EXIT(OpenBook(), ::testing::ExitedWithCode(c.Code), "Runtime error " + std::to_string(c.Code))
            << c.Name;
    }
    // A bookmark file that can be neither opened nor created.
    BookmarkFileName = (Dir / "gone" / "GLIMWORT.BMK").string();
    EXPECT_EXIT(SaveBookmark(), ::testing::ExitedWithCode(3), "Runtime error 3");
}

}  // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <filesystem>
#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/chapterdialogs.h"
#include "book/chapters.h"
#include "book/chapterwindow.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/memory.h"
#include "tests/book/bookfixture.h"

namespace fs = std::filesystem;

namespace {

class Moves : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        WriteBook(5);
        OpenBook();
    }
    // "N" next, "P" previous, "S<text>" select typing text then Enter,
    // "E<text>" the same closed with Esc (no text: the field as it stands),
    // "K" select with Enter on the field as it stands.
    // box: a message box is expected, and closed with Enter.
    void Run(const std::string& step, bool box = false) {
        char kind = step[0];
        std::string text = step.substr(1);
        if (kind == 'S' || kind == 'E') {
            if (kind == 'S' || !text.empty()) Key(kbBack);
            Type(text);
            Key(kind == 'S' ? kbEnter : kbEsc);
        }
        if (kind == 'K') Key(kbEnter);
        if (box) Key(kbEnter);
        if (kind == 'N') NextChapter();
        if (kind == 'P') PrevChapter();
        if (kind == 'S' || kind == 'E' || kind == 'K') SelectChapter();
    }
};

struct TMoveCase {
    const char* Name;
    std::vector<std::string> Steps;
    std::vector<std::string> Windows;   // front to back
    int16_t Chapter;
    const char* Message = "";   // shown by the last step
    int Missing = -1;   // a chapter file taken away first
};

const char* const C0 = "GLIMWORT.000";

const TMoveCase MoveCases[] = {
    {"previous at start", {"P"}, {C0}, 0, "You Can Not go below Chapter 0"},
    {"next from 0 keeps chapter 0", {"N"}, {"GLIMWORT.001", C0}, 1},
    {"next from 1 replaces it", {"N", "N"}, {"GLIMWORT.002", C0}, 2},
    {"previous on 1", {"N", "P"}, {"GLIMWORT.001", C0}, 1, "You Can Not go below Chapter 1"},
    {"previous from 2 replaces it", {"N", "N", "P"}, {"GLIMWORT.001", C0}, 1},
    {"select from 0 keeps chapter 0", {"S3"}, {"GLIMWORT.003", C0}, 3},
    {"select from 3 replaces it", {"S3", "S5"}, {"GLIMWORT.005", C0}, 5},
    {"select from 1 replaces it", {"N", "S4"}, {"GLIMWORT.004", C0}, 4},
    {"next to a missing chapter", {"S5", "N"}, {"GLIMWORT.005", C0}, 5, "Chapter 6 could not be Found."},
    {"previous to a missing chapter", {"S5", "P"}, {"GLIMWORT.005", C0}, 5, "Chapter 4 could not be Found.", 4},
    {"select -5 at start", {"S-5"}, {C0}, 0, "Chapter -5 could not be Found."},
    {"select -5 after 3 reopens 3", {"S3", "S-5"}, {"GLIMWORT.003", C0}, -5},
    {"previous after -5", {"S3", "S-5", "P"}, {"GLIMWORT.003", C0}, -5, "You Can Not go below Chapter -5"},
    {"select empty opens chapter 0 again", {"S"}, {C0, C0}, 0},
    {"select abc gives 0", {"Sabc"}, {C0, C0}, 0},
    {"select 7 and a blank gives 0", {"S7 "}, {C0, C0}, 0},
    {"select a blank and 3 gives 3", {"S 3"}, {"GLIMWORT.003", C0}, 3},
    {"select $1F gives 31", {"S$1F"}, {C0}, 0, "Chapter 31 could not be Found."},
    {"select closed with Esc does not move", {"E3"}, {C0}, 0},
    {"Esc on chapter 3 keeps its window", {"S3", "E5"}, {"GLIMWORT.003", C0}, 3},
    {"the kept number moves with Enter", {"E3", "K"}, {"GLIMWORT.003", C0}, 3},
};

TEST_F(Moves, WindowsKeptOrDestroyedByEachMove) {
    for (const TMoveCase& c : MoveCases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        if (c.Missing >= 0) fs::remove(Dir / ("GLIMWORT.00" + std::to_string(c.Missing)));
        for (std::size_t i = 0; i < c.Steps.size(); ++i) {
            bool last = i + 1 == c.Steps.size();
            Driver.Shots.clear();
            Run(c.Steps[i], last && *c.Message);
            EXPECT_EQ(Driver.Pending(), 0u) << "step " << c.Steps[i] << " left keys unread";
        }
        EXPECT_EQ(Titles(), c.Windows);
        EXPECT_EQ(BookState.CurrentChapter, c.Chapter);
        if (*c.Message) {
            EXPECT_TRUE(Showed(c.Message)) << c.Message;
        }
        EXPECT_EQ(static_cast<TView*>(ChapterWindow), DeskTop->First()) << "ChapterWindow names the front window";
    }
}

TEST_F(Moves, EscLeavesTheWindowAndItsPlace) {
    Run("S2");
    TView* shown = ChapterWindow;
    Key(kbEsc);
    SelectChapter();
    EXPECT_EQ(static_cast<TView*>(ChapterWindow), shown) << "not rebuilt";
    EXPECT_EQ(BookState.CurrentChapter, 2);
    EXPECT_EQ(BookState.PreviousChapter, 0) << "as it was";
}

TEST_F(Moves, FailedMoveKeepsTheMissingName) {
    Run("S5");
    Run("N", true);
    EXPECT_EQ(BookState.ChapterFileName.View(), "GLIMWORT.006");
    EXPECT_EQ(BookState.CurrentChapter, 5);
    EXPECT_EQ(BookState.PreviousChapter, 5);
}

// The loading notice reaches the terminal only when the read takes long: a
// quick move sends nothing between the old chapter and the new one.
TEST_F(Moves, LoadingNoticeFlushedOnlyWhenTheReadTakesLong) {
    Run("N");
    const int before = Driver.Flushes;
    Run("N");
    EXPECT_EQ(Driver.Flushes, before) << "a quick read";
    const int saved = LoadingNoticeDelayMs;
    LoadingNoticeDelayMs = 0;   // every read counts as long
    Run("N");
    LoadingNoticeDelayMs = saved;
    EXPECT_EQ(Driver.Flushes, before + 1);
    EXPECT_EQ(Titles().front(), "GLIMWORT.003");
}

TEST_F(Moves, SelectDialogStandsWhereItIsPlacedAndStartsFromTheLastInput) {
    Key(kbEsc);
    SelectChapter();
    EXPECT_TRUE(Showed("Select Chapter"));
    // At (40, 14) of the desktop, which starts on screen row 1: the label's
    // row is screen row 16, from column 41.
    ASSERT_FALSE(Driver.Shots.empty());
    const std::string& shot = Driver.Shots.back();
    std::size_t at = shot.find("Enter Chapter:");
    ASSERT_NE(at, std::string::npos);
    std::size_t width = shot.find('\n') + 1;
    EXPECT_EQ(at / width, 16u) << shot;
    EXPECT_GE(at % width, 41u);
    EXPECT_LE(at % width, 42u);
    EXPECT_EQ(BookState.ChapterInput.View(), "1");
    EXPECT_EQ(BookState.CurrentChapter, 0);   // Esc: no move
}

TEST_F(Moves, SelectDialogRefusedForLowMemoryGivesTheCurrentChapter) {
    Run("S3");
    BookState.ChapterInput = "4";
    // A key the dialog would take, had it run.
    Key(kbEnter);
    SetHeapLimit(HeapLimit() - MemAvail() + 1024);
    ASSERT_TRUE(LowMemory());
    EXPECT_EQ(SelectChapterDialog(), 3);
    EXPECT_EQ(Driver.Pending(), 1u);
    EXPECT_EQ(BookState.ChapterInput.View(), "4");
}

TEST_F(Moves, NextOn999OpensThatChapterAgain) {
    Write("GLIMWORT.999", "last\r\n");
    Run("S999");
    Run("N");
    EXPECT_EQ(BookState.CurrentChapter, 1000);
    EXPECT_EQ(BookState.ChapterFileName.View(), "GLIMWORT.999");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.999", C0}));
}

TEST_F(Moves, LowerCaseChapterFilesAreFound) {
    fs::rename(Dir / "GLIMWORT.003", Dir / "glimwort.003");
    Run("S3");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.003", C0}));
    EXPECT_NE(ScreenAt(1, 2, 20).find("This is chapter 3"), std::string::npos) << ScreenAt(0, 2, 80);
}

}   // namespace

namespace {

// On a screen too small for it the dialog moves in from the bottom right,
// as far as the top left corner, so that what is typed can be seen.
TEST(SelectChapterOnSmallScreens, DialogStaysInView) {
    TSavedState saved;
    KeepBookState(saved).AtEnd([] { SetDriver(nullptr); });
    struct {
        int Width, Height, LabelX, LabelY;
    } cases[] = {{40, 12, 6, 5}, {20, 6, 2, 2}};
    for (const auto& c : cases) {
        TSnapshotDriver driver(c.Width, c.Height);
        SetDriver(&driver);
        {
            TApplication app;
            driver.PushKey(kbEsc);
            SelectChapterDialog();
            ASSERT_FALSE(driver.Shots.empty()) << c.Width << "x" << c.Height;
            const std::string& shot = driver.Shots.back();
            std::size_t at = shot.find("Enter Chapter:");
            ASSERT_NE(at, std::string::npos) << shot;
            std::size_t width = static_cast<std::size_t>(c.Width) + 1;
            EXPECT_EQ(at % width, static_cast<std::size_t>(c.LabelX)) << shot;
            EXPECT_EQ(at / width, static_cast<std::size_t>(c.LabelY)) << shot;
        }
        SetDriver(nullptr);
    }
}

}   // namespace

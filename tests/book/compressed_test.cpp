// SPDX-License-Identifier: MIT
// Compressed books: chapters expanded into the work file before they are
// read, and what the window does with a chapter that cannot be expanded.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include "book/bookglobals.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/expandchapter.h"
#include "book/text/linecollection.h"
#include "book/patchblock.h"
#include "platform/dcl/dcl.h"
#include "platform/dcl/fault.h"
#include "platform/dos/dos.h"
#include "platform/dos/fault.h"
#include "platform/dos/workplace.h"
#include "platform/tv/desktop.h"
#include "tests/book/bookfixture.h"
#include "tests/harness/files.h"
#include "tests/harness/tmpfsmount.h"

namespace fs = std::filesystem;

namespace {

// Follows a compressed chapter from its imploded file through ExpandChapter into READER.WRK and on
// into the window, which reads the expanded text from there. The global CompressedChapters decides
// whether OpenChapterWindow takes this path; the fixture turns it on, and tests turn it off to
// open a plain chapter. Faults are injected into the file and expansion layers, after which the
// tests compare the message box, the window left on the desktop, the work file and any temporary
// files beside it. TextTop is the screen row of the window's first line of text.
const int TextTop = 2;

// Numbered lines "line 0001" ... with CR LF, as a chapter holds them.
std::string Numbered(int count) {
    std::string text;
    char buf[32];
    for (int i = 1; i <= count; ++i) {
        snprintf(buf, sizeof buf, "line %04d\r\n", i);
        text += buf;
    }
    return text;
}

// Uses EXPECT because ASSERT can only stand in a function that returns nothing; after a failure
// the test goes on with whatever is in out.
std::string Imploded(const std::string& text, unsigned coding = dcl::dcAscii, unsigned dict = 4096) {
    std::string out;
    EXPECT_EQ(dcl::Implode(text, coding, dict, out), dcl::dcOk);
    return out;
}

class CompressedTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        CompressedChapters = 1;
    }
    // Puts back every global these tests change, also after a test that an ASSERT ended early. An
    // injected error or slowdown left in place would otherwise reach the next test. An error
    // number of 0 withdraws the injection for that operation.
    void TearDown() override {
        CompressedChapters = 0;
        dcl::InjectSlowExpansion(0);
        EscNoticeDelayMs = 1000;
        for (dos::TIoOp op : {dos::ioOpen, dos::ioRead, dos::ioWrite, dos::ioUnlink}) dos::InjectIoError(op, 0, 0);
        BookTest::TearDown();
    }
    // Files of the directory besides READER.WRK whose names begin with it:
    // the temporary files of expansions.
    int Leftovers() const {
        int n = 0;
        // With position 0, rfind looks only at the start of the name. The dot at the end of the
        // prefix keeps READER.WRK itself out of the count.
        for (const auto& e : fs::directory_iterator(Dir))
            if (e.path().filename().string().rfind("READER.WRK.", 0) == 0) ++n;
        return n;
    }
    TChapterViewer* Viewer() const { return ChapterWindow ? ChapterWindow->Viewer : nullptr; }
    std::string WorkFullName() const { return (Dir / "READER.WRK").string(); }
    // True when a message box showed text; the box wraps long names, so
    // blanks and line breaks are not compared.
    bool BoxSaid(const std::string& text) const {
        auto squeeze = [](std::string s) {
            s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
            return s;
        };
        // Blanks are taken out of both the wanted text and the box, so it does not matter where a
        // long path was wrapped.
        const std::string want = squeeze(text);
        for (const std::string& shot : Driver.Shots) {
            std::string box;
            std::istringstream rows(shot);
            std::string row;
            // Only the inside of the box is gathered: rows 7 to 16, 35 bytes from position 23 on,
            // without the frame that would otherwise stand between two wrapped parts. Short rows
            // are skipped first, since substr throws when it starts past the end.
            for (int y = 0; std::getline(rows, row); ++y)
                if (y >= 7 && y < 17 && row.size() >= 60) box += row.substr(23, 35);
            if (squeeze(box).find(want) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(CompressedTest, EveryCodingAndDictionaryReadsLikeThePlainText) {
    const std::string text = Numbered(60) + "\t\x01\xB3 last\r\n";
    for (unsigned coding : {dcl::dcBinary, dcl::dcAscii}) {
        for (unsigned dict : {1024u, 2048u, 4096u}) {
            SCOPED_TRACE(testing::Message() << "coding " << coding << " dictionary " << dict);
            Write("GLIMWORT.003", Imploded(text, coding, dict));
            // The compressed data starts with its coding byte, so this proves that the loop really
            // feeds the reader both kinds.
            ASSERT_EQ(ReadFile(Dir / "GLIMWORT.003")[0], static_cast<char>(coding));
            Driver.Shots.clear();
            OpenChapterWindow("GLIMWORT.003");
            ASSERT_NE(ChapterWindow, nullptr);
            EXPECT_EQ(ChapterWindow->Title, "GLIMWORT.003");
            // The title keeps the name the user knows, while the lines come from the work file.
            EXPECT_EQ(Viewer()->SourceName, WorkFullName());
            EXPECT_EQ(Viewer()->Limit, (TPoint{9, 61}));
            EXPECT_EQ(ScreenAt(1, TextTop, 9), "line 0001");
            EXPECT_EQ(Viewer()->Lines->LineAt(60), "\t\x01\xB3 last");
            EXPECT_EQ(ReadFile(Dir / "READER.WRK"), text);
            EXPECT_EQ(Leftovers(), 0);
            EXPECT_FALSE(BoxSaid("damaged"));
            CloseChapterWindow();
        }
    }
}

// A UTF-8 chapter expands with its mark into the work file; the window's
// lines are UTF-8, without the mark, and keep 255 columns of a long line.
TEST_F(CompressedTest, AUtf8ChapterExpandsWithItsMark) {
    std::string wide;
    for (int i = 0; i < 300; ++i) wide += "ж";
    const std::string text =
        "\xEF\xBB\xBF"
        "Глава 1\r\n" +
        wide + "\r\n";
    Write("GLIMWORT.003", Imploded(text));
    OpenChapterWindow("GLIMWORT.003");
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_TRUE(Viewer()->Lines->Utf8);
    EXPECT_EQ(Viewer()->Lines->Count, 2);
    EXPECT_EQ(Viewer()->Lines->LineAt(0), "Глава 1");
    // Each ж is two bytes and one column, so the 255 columns kept of the line are 510 bytes.
    EXPECT_EQ(Viewer()->Lines->LineAt(1), wide.substr(0, 510));
    EXPECT_EQ(Viewer()->Limit, (TPoint{255, 2}));
    // The limit of 255 columns belongs to the window's lines; the work file holds the whole text,
    // with the mark and all 300 letters.
    EXPECT_EQ(ReadFile(Dir / "READER.WRK"), text);
    CloseChapterWindow();
}

TEST_F(CompressedTest, TheNextChapterReplacesTheWorkFileAndPlainBooksMakeNone) {
    Write("GLIMWORT.003", Imploded(Numbered(30)));
    Write("GLIMWORT.004", Imploded("chapter four\r\n", dcl::dcBinary, 1024));
    OpenChapterWindow("GLIMWORT.003");
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(ReadFile(Dir / "READER.WRK"), Numbered(30));
    CloseChapterWindow();
    OpenChapterWindow("GLIMWORT.004");
    ASSERT_NE(ChapterWindow, nullptr);
    // The second chapter is much shorter than the first. Comparing the whole file shows that no
    // tail of the earlier text stays behind it.
    EXPECT_EQ(ReadFile(Dir / "READER.WRK"), "chapter four\r\n");
    EXPECT_EQ(ScreenAt(1, TextTop, 12), "chapter four");
    CloseChapterWindow();

    CompressedChapters = 0;
    // Removed first, so that a READER.WRK found at the end could only come from opening the plain
    // chapter.
    fs::remove(Dir / "READER.WRK");
    Write("GLIMWORT.005", "plain five\r\n");
    OpenChapterWindow("GLIMWORT.005");
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(Viewer()->SourceName, "GLIMWORT.005");
    EXPECT_EQ(ScreenAt(1, TextTop, 10), "plain five");
    EXPECT_FALSE(fs::exists(Dir / "READER.WRK"));
}

TEST_F(CompressedTest, DamagedChaptersShowWhatCouldBeExpandedAfterAWarning) {
    const std::string good = Imploded(Numbered(2000), dcl::dcBinary, 4096);
    std::string cut = good.substr(0, good.size() / 2);
    std::string garbled = good;
    // Keeps the length and spoils only the second half, so unlike the cut data this does not
    // simply run out.
    std::fill(garbled.begin() + static_cast<long>(good.size() / 2), garbled.end(), '\xFF');
    // Each of the two leading bytes is spoiled by itself, with good data after it, so that byte
    // alone must cause the refusal. The format's dictionary bytes are 4, 5 and 6 for 1024, 2048
    // and 4096, which puts 3 and 7 just outside the range on either side.
    struct {
        const char* What;
        std::string Bytes;
        bool Some;   // lines shown before the damage
    } cases[] = {
        {"four bytes", good.substr(0, 4), false},
        {"empty", "", false},
        {"coding byte 2", "\x02" + good.substr(1), false},
        {"dictionary byte 7", good.substr(0, 1) + "\x07" + good.substr(2), false},
        {"dictionary byte 3", good.substr(0, 1) + "\x03" + good.substr(2), false},
        {"cut in the middle", cut, true},
        {"garbage from the middle on", garbled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Write("GLIMWORT.002", c.Bytes);
        Driver.Shots.clear();
        Key(kbEnter);
        OpenChapterWindow("GLIMWORT.002");
        // Damage, unlike a file that cannot be read, does not refuse the window: it opens after
        // the warning, if need be with no lines at all.
        ASSERT_NE(ChapterWindow, nullptr);
        EXPECT_EQ(Driver.Pending(), 0u);
        EXPECT_EQ(ChapterWindow->Title, "GLIMWORT.002");
        EXPECT_TRUE(BoxSaid(std::string("The compressed data of GLIMWORT.002 is damaged: ") +
                            (c.Some ? "only part" : "none") + " of it could be read."));
        const int shown = Viewer()->Lines->Count;
        if (c.Some) {
            // A range and not a number, because how many lines half of the data yields depends on
            // how well they were compressed.
            EXPECT_GT(shown, 100);
            EXPECT_LT(shown, 2000);
            EXPECT_EQ(ScreenAt(1, TextTop, 9), "line 0001");
            // What is shown is the chapter's own beginning.
            EXPECT_EQ(Numbered(2000).rfind(ReadFile(Dir / "READER.WRK").substr(0, 1000), 0), 0u);
        } else {
            EXPECT_EQ(shown, 0);
            EXPECT_EQ(ReadFile(Dir / "READER.WRK"), "");
        }
        CloseChapterWindow();
    }
}

TEST_F(CompressedTest, UnreadableChaptersAndWorkFilesRefuseTheWindow) {
    Write("GLIMWORT.000", "plain front\r\n");
    // The front chapter is plain text, so it has to be opened with expansion off; otherwise it
    // would be taken for damaged data.
    CompressedChapters = 0;
    OpenChapterWindow("GLIMWORT.000");
    ASSERT_NE(ChapterWindow, nullptr);
    CompressedChapters = 1;
    Write("GLIMWORT.001", Imploded(Numbered(5)));
    fs::create_directory(Dir / "GLIMWORT.002");
    ASSERT_EQ(mkfifo((Dir / "GLIMWORT.003").c_str(), 0600), 0);   // no writer: an open would wait for good
    // The box names the work file even when the chapter is at fault, because ExpandChapter puts
    // the work file's name in place of the chapter's before the window tries to open it. Only a
    // failed write has a message of its own.
    struct {
        const char* What;
        const char* File;
        std::function<void()> Arrange;
        std::string Message;
    } cases[] = {
        {"chapter is a directory", "GLIMWORT.002", [] {}, "Cannot open file " + WorkFullName() + "."},
        {"chapter is a FIFO", "GLIMWORT.003", [] {}, "Cannot open file " + WorkFullName() + "."},
        {"chapter missing", "GLIMWORT.009", [] {}, "Cannot open file " + WorkFullName() + "."},
        {"work file is a directory", "GLIMWORT.001", [&] { fs::create_directory(Dir / "READER.WRK"); },
         "Cannot open file " + WorkFullName() + "."},
        {"disk full", "GLIMWORT.001", [] { dos::InjectIoError(dos::ioWrite, ENOSPC); },
         "The work file " + WorkFullName() + " could not be written."},
        {"chapter refused by the system", "GLIMWORT.001", [] { dos::InjectIoError(dos::ioOpen, EACCES); },
         "Cannot open file " + WorkFullName() + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::error_code ec;
        // An earlier case may have left a directory under this name, so it is removed with all it
        // holds. The error code form does not throw if that fails.
        fs::remove_all(Dir / "READER.WRK", ec);
        // An earlier chapter's work file must not be shown instead.
        if (std::string(c.What) != "work file is a directory") Write("READER.WRK", "old chapter\r\n");
        // Run only after the work file has been laid out anew, so that an injected error hits the
        // expansion and not the test's own writing.
        c.Arrange();
        Driver.Shots.clear();
        Key(kbEnter);
        OpenChapterWindow(c.File);
        EXPECT_EQ(ChapterWindow, nullptr);
        EXPECT_EQ(Driver.Pending(), 0u);
        EXPECT_TRUE(BoxSaid(c.Message)) << c.Message;
        EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000"}));
        EXPECT_EQ(ScreenAt(1, TextTop, 11), "plain front");
        EXPECT_EQ(Leftovers(), 0);
        if (std::string(c.What) == "disk full") {
            // The old text is still there after the failed write, so the new text must not be
            // written over it before it is complete.
            EXPECT_EQ(ReadFile(Dir / "READER.WRK"), "old chapter\r\n");
        }
        // Withdrawn in every round, since TearDown comes only after the last case and the next one
        // would inherit the error.
        for (dos::TIoOp op : {dos::ioOpen, dos::ioWrite}) dos::InjectIoError(op, 0, 0);
    }
}

TEST_F(CompressedTest, ExpandChapterNeedsNoWindow) {
    Write("GLIMWORT.007", Imploded("seven\r\n"));
    // The name goes in as the chapter's and comes back as the full path of the work file. That
    // also holds when the chapter cannot be opened, as the second call shows.
    std::string name = "GLIMWORT.007";
    EXPECT_EQ(ExpandChapter(name), erExpanded);
    EXPECT_EQ(name, WorkFullName());
    EXPECT_EQ(ReadFile(Dir / "READER.WRK"), "seven\r\n");
    name = "GLIMWORT.008";
    EXPECT_EQ(ExpandChapter(name), erCannotOpen);
    EXPECT_EQ(name, WorkFullName());
    // Another current directory: the work file goes there.
    fs::create_directory(Dir / "sub");
    fs::copy_file(Dir / "GLIMWORT.007", Dir / "sub" / "GLIMWORT.007");
    ASSERT_EQ(dos::ChDir((Dir / "sub").string()), 0);
    name = "GLIMWORT.007";
    EXPECT_EQ(ExpandChapter(name), erExpanded);
    EXPECT_EQ(name, (Dir / "sub" / "READER.WRK").string());
    EXPECT_EQ(ReadFile(Dir / "sub/READER.WRK"), "seven\r\n");
}

TEST_F(CompressedTest, ATextPastTheLinesAWindowHoldsIsRefusedAndLeavesNoPartialWorkFile) {
    Write("GLIMWORT.000", "plain front\r\n");
    // As above, the plain chapter is opened with expansion off. It has to stay in front when a
    // chapter is refused.
    CompressedChapters = 0;
    OpenChapterWindow("GLIMWORT.000");
    CompressedChapters = 1;
    const std::string full = Numbered(MaxChapterLines);
    struct {
        const char* What;
        std::string Text;
        bool Shown;
    } cases[] = {
        {"as many lines as a window holds", full, true},
        {"one line more, without its line end", full + "x", false},
        {"a third more", full + Numbered(MaxChapterLines / 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Write("GLIMWORT.002", Imploded(c.Text));
        Write("READER.WRK", "old chapter\r\n");
        Driver.Shots.clear();
        // Only a refusal shows a box. An Enter queued for the chapter that opens would stay unread
        // and fail the check of Pending() below.
        if (!c.Shown) Key(kbEnter);
        OpenChapterWindow("GLIMWORT.002");
        EXPECT_EQ(Driver.Pending(), 0u);
        EXPECT_EQ(Leftovers(), 0);
        if (c.Shown) {
            ASSERT_NE(ChapterWindow, nullptr);
            EXPECT_EQ(Viewer()->Lines->Count, MaxChapterLines);
            EXPECT_EQ(Viewer()->Lines->LineAt(MaxChapterLines - 1), "line 32767");
            EXPECT_EQ(ReadFile(Dir / "READER.WRK"), c.Text);
            CloseChapterWindow();
            continue;
        }
        EXPECT_EQ(ChapterWindow, nullptr);
        EXPECT_TRUE(BoxSaid(WorkFullName() + " is too long: a chapter has at most 32767 lines."));
        EXPECT_EQ(ReadFile(Dir / "READER.WRK"), "old chapter\r\n");
        EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.000"}));
    }
}

TEST_F(CompressedTest, EscStopsALongExpansionOnceTheNoticeSaysSo) {
    Write("GLIMWORT.002", Imploded(Numbered(30000), dcl::dcBinary));   // 30 blocks of input or so
    Write("READER.WRK", "old chapter\r\n");
    // The slowed expansion and a delay of 100 instead of the usual 1000 together make sure that
    // the notice comes up before the chapter is done.
    dcl::InjectSlowExpansion(20);
    EscNoticeDelayMs = 100;
    // Both keys are queued before the expansion starts. Esc must not be lost while the notice is
    // not up yet, and it must not be left for the box either, or the Enter would stay pending.
    Key(kbEsc);
    Key(kbEnter);   // closes the box
    OpenChapterWindow("GLIMWORT.002");
    EXPECT_EQ(ChapterWindow, nullptr);
    EXPECT_EQ(Driver.Pending(), 0u);
    EXPECT_TRUE(Showed("  Esc stops  "));
    EXPECT_TRUE(BoxSaid("The expansion of GLIMWORT.002 was stopped."));
    EXPECT_EQ(ReadFile(Dir / "READER.WRK"), "old chapter\r\n");
    EXPECT_EQ(Leftovers(), 0);
    // Without Esc the same slow chapter is read whole, and the notice goes.
    OpenChapterWindow("GLIMWORT.002");
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(Viewer()->Lines->Count, 30000);
    EXPECT_EQ(ReadFile(Dir / "READER.WRK"), Numbered(30000));
    for (int y = 0; y < 25; ++y) EXPECT_EQ(ScreenAt(0, y, 80).find("Esc stops"), std::string::npos);
    EXPECT_EQ(ScreenAt(1, TextTop, 9), "line 0001");
}

TEST_F(CompressedTest, AReadOnlyBookExpandsIntoTheUsersOwnDirectory) {
    const fs::path disk = Dir / "ro";
    TTmpfsMount tmpfs(disk);
    if (!tmpfs.Mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    // The files must be written before the mount is made read-only. The chapters have 10 and 20
    // lines, so the second cannot pass with the first one's work file.
    for (int i = 1; i <= 2; ++i) WriteFile(disk / ("GLIMWORT.00" + std::to_string(i)), Imploded(Numbered(10 * i)));
    ASSERT_TRUE(tmpfs.MakeReadOnly());
    const fs::path runtime = Dir / "run";
    fs::create_directory(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ASSERT_EQ(dos::ChDir(disk.string()), 0);
    // The work file gets a directory of its own, named after the book's directory by
    // WorkPlaceName, so books in different places do not share one READER.WRK.
    const fs::path work = runtime / "quirestack-reader" / dos::WorkPlaceName(disk.string()) / "READER.WRK";
    for (int i = 1; i <= 2; ++i) {
        OpenChapterWindow("GLIMWORT.00" + std::to_string(i));
        ASSERT_NE(ChapterWindow, nullptr);
        EXPECT_EQ(Viewer()->SourceName, work.string());
        EXPECT_EQ(Viewer()->Lines->Count, 10 * i);
        EXPECT_EQ(ReadFile(work), Numbered(10 * i));
        CloseChapterWindow();
    }
    EXPECT_FALSE(Showed("write-protected"));
    // Places that cannot be trusted are passed over for one that can.
    fs::remove_all(runtime / "quirestack-reader");
    // Now the first place is a symbolic link and TMPDIR names a plain file, so neither may be used
    // and the work file has to end up outside the runtime directory. The link leads to Dir, where
    // a directory of the book's name would show that it was followed.
    fs::create_directory_symlink(Dir, runtime / "quirestack-reader");
    setenv("TMPDIR", (Dir / "file").c_str(), 1);
    Write("file", "not a directory");
    OpenChapterWindow("GLIMWORT.001");
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(Viewer()->Lines->Count, 10);
    EXPECT_EQ(Viewer()->SourceName.rfind(runtime.string(), 0), std::string::npos) << Viewer()->SourceName;
    EXPECT_FALSE(fs::exists(Dir / dos::WorkPlaceName(disk.string()))) << "written through the link";
    CloseChapterWindow();
    // The environment belongs to the whole process, so later tests would see these values as well.
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
    // A current directory keeps a mount busy, so the process has to leave it before tmpfs goes out
    // of scope.
    fs::current_path(Dir);
}

}   // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "book/bookglobals.h"
#include "book/chapterviewer.h"
#include "book/chapterwindow.h"
#include "book/patchblock.h"
#include "platform/dcl/dcl.h"
#include "platform/tv/desktop.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/system/event.h"
#include "platform/tv/view.h"
#include "print/printcommands.h"
#include "print/printglobals.h"
#include "tests/print/printfixture.h"
#include "tests/tv/rows.h"

namespace {

class CommandTest : public PrintTest {
protected:
    // What a chapter of WriteBook prints under its header.
    static std::string Chapter(int n, int page) {
        return Header(page, n) + "This is chapter " + std::to_string(n) + "\r\n";
    }
    // The reader on chapter n of a book of chapters 0 to last, scrolled to line top.
    void ReadingChapter(int n, int last, int top) {
        WriteBook(last);
        OpenChapterWindow("GLIMWORT.000");   // the chapter-0 window stays behind the others
        WriteNumbered("GLIMWORT.00" + std::to_string(n), 100);
        BookState.CurrentChapter = static_cast<int16_t>(n);
        OpenChapterWindow("GLIMWORT.00" + std::to_string(n));
        ASSERT_NE(ChapterWindow, nullptr);
        ChapterWindow->Viewer->ScrollTo(0, top);
        ChapterWindow->Viewer->DrawView();
    }
    // Types a number into Select Chapter and confirms it.
    void Choose(const std::string& number) {
        Key(kbBack);
        Key(kbBack);
        Key(kbBack);
        Type(number);
        Key(kbEnter);
    }
};

TEST_F(CommandTest, PrintBookPrintsEveryChapterAndAsksWhenTheNextIsMissing) {
    ReadingChapter(2, 4, 30);
    ChapterWindow->Title = "the old window";
    const int beeps = Driver.Beeps;
    Key(kbEnter);   // Yes, printing is done
    PrintBook();
    std::string expected;
    const std::string chapter2 = NumberedLines(100), page3 = NumberedLines(55);
    expected += Chapter(0, 1) + Chapter(1, 2);
    expected += Header(3, 2) + page3 + "\f" + Header(4, 2) + chapter2.substr(page3.size());
    expected += Chapter(3, 5) + Chapter(4, 6);
    // No form feed between chapters; the page is ejected at the end.
    EXPECT_EQ(Printed(), expected + "\f\r\n");
    EXPECT_EQ(PageNumber, 7);
    EXPECT_EQ(Driver.Beeps - beeps, 6);
    EXPECT_TRUE(Showed("Are You Done Printing"));
    EXPECT_TRUE(Showed("If you are done printing select Yes"));
    EXPECT_EQ(PrintFileName, "GLIMWORT.005");
    EXPECT_EQ(BookState.BookFileName, "GLIMWORT");
    // Back on chapter 2, its window made anew at the line it showed.
    EXPECT_EQ(BookState.CurrentChapter, 2);
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(ChapterWindow->Title, "GLIMWORT.002");
    EXPECT_EQ(ChapterWindow->Viewer->Delta.Y, 30);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.002", "GLIMWORT.000"}));   // the notice has gone
}

TEST_F(CommandTest, NoThenStillMissingWarnsAndAsksAgain) {
    WriteBook(1);
    const int beeps = Driver.Beeps;
    Key(kbAltN);   // No
    Key(kbEsc);   // the change of directory is cancelled
    Key(kbEnter);   // the warning
    Key(kbEsc);   // Cancel: done
    PrintBook();
    EXPECT_EQ(Printed(), Chapter(0, 1) + Chapter(1, 2) + "\f\r\n");
    EXPECT_TRUE(Showed("Quirestack Can Not Find"));
    EXPECT_TRUE(Showed("GLIMWORT.002"));
    EXPECT_EQ(Driver.Beeps - beeps, 12);   // three alerts before the question, three before the warning
}

TEST_F(CommandTest, NoticesAndQuestionLayout) {
    BookState.CurrentChapter = 12;
    const std::unique_ptr<TView> notice = ShowPrintingNotice();
    EXPECT_EQ(Rows(*notice),
              "╔════════════════════════════════════════════════╗\n"
              "║                                                ║\n"
              "║              Printing in Progress              ║\n"
              "║        Currently Printing Chapter # 12         ║\n"
              "║                 Please Wait!!!                 ║\n"
              "║                                                ║\n"
              "║                                                ║\n"
              "║                                                ║\n"
              "║                                                ║\n"
              "╚════════════════════════════════════════════════╝\n");
    std::unique_ptr<TDialog> question(NewDonePrintingDialog());
    DeskTop->Insert(question.get());
    EXPECT_EQ(Rows(*question),
              "╔═════════════════ Are You Done Printing ══════════════════╗\n"
              "║                                                          ║\n"
              "║           If you are done printing select Yes            ║\n"
              "║                                                          ║\n"
              "║      or if you need to change Drives or Directories      ║\n"
              "║                                                          ║\n"
              "║              select No to make the change.               ║\n"
              "║                                                          ║\n"
              "║                                                          ║\n"
              "║                                                          ║\n"
              "║       Yes   ▄      No    ▄    Cancel  ▄                  ║\n"
              "║     ▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀                  ║\n"
              "║                                                          ║\n"
              "║                                                          ║\n"
              "╚══════════════════════════════════════════════════════════╝\n");
    question.reset();
    for (const auto& [key, done] : std::vector<std::pair<uint16_t, bool>>{
             {kbEnter, true}, {kbAltN, false}, {kbAltY, true}, {kbEsc, true}, {'n', false}}) {
        Key(key);
        EXPECT_EQ(AskDonePrinting(), done) << key;
    }
}

// A book whose chapters 3 and 4 lie in another directory prints in one
// job; the next chapter is looked for in the directory changed to.
TEST_F(CommandTest, ABookSpreadOverTwoDirectoriesPrintsInOneJob) {
    WriteBook(4);
    std::filesystem::create_directory(Dir / "disk2");
    for (const char* name : {"GLIMWORT.003", "GLIMWORT.004"}) std::filesystem::rename(Dir / name, Dir / "disk2" / name);
    Key(kbAltN);   // No: change the directory
    Type("disk2");
    Key(kbEnter);
    Key(kbEnter);   // Yes: done after chapter 4
    PrintBook();
    EXPECT_EQ(Printed(), Chapter(0, 1) + Chapter(1, 2) + Chapter(2, 3) + Chapter(3, 4) + Chapter(4, 5) + "\f\r\n");
    EXPECT_EQ(std::filesystem::current_path(), Dir / "disk2");
    EXPECT_FALSE(Showed("Quirestack Can Not Find"));
}

// A compressed book prints the text the chapter window shows, expanded
// through the work file; damaged data prints what came before the damage.
TEST_F(CommandTest, ACompressedBookPrintsItsExpandedText) {
    CompressedChapters = 1;
    for (int n = 0; n <= 2; ++n) {
        std::string packed;
        ASSERT_EQ(dcl::Implode("This is chapter " + std::to_string(n) + "\r\n", dcl::dcAscii, 4096, packed), dcl::dcOk);
        Write("GLIMWORT.00" + std::to_string(n), packed);
    }
    Write("GLIMWORT.003", "\x00\x06not imploded at all");
    Key(kbEnter);   // the damage warning
    Key(kbEnter);   // Yes: done
    PrintBook();
    CompressedChapters = 0;
    EXPECT_EQ(Printed(), Chapter(0, 1) + Chapter(1, 2) + Chapter(2, 3) + Header(4, 3) + "\f\r\n");
    EXPECT_TRUE(Showed("is damaged"));
    EXPECT_TRUE(std::filesystem::exists(Dir / "READER.WRK"));
}

TEST_F(CommandTest, PrintBookEndsAfterChapter999) {
    WriteBook(999);
    PrintBook();   // no question: no key is waiting for one
    EXPECT_FALSE(Showed("Are You Done Printing"));
    const std::string printed = Printed();
    EXPECT_EQ(printed.substr(printed.size() - Chapter(999, 1000).size() - 3), Chapter(999, 1000) + "\f\r\n");
    EXPECT_EQ(PageNumber, 1001);
}

TEST_F(CommandTest, ANotReadyPrinterAtTheStartPrintsNothing) {
    WriteBook(3);
    struct TCase {
        std::string Status, Alert;
    };
    for (const TCase& c : {TCase{"10h", "The Printer is Busy at this time!!!"},
                           TCase{"08h", "Please Press the OnLine Button on the Printer!!!"}}) {
        Status(c.Status);
        Driver.Shots.clear();
        Key(kbEnter);
        PrintBook();
        EXPECT_TRUE(Showed(c.Alert)) << c.Status;
        Key(kbEsc);
        Type("2");
        Key(kbEnter);   // Print Chapter asks for the chapter first
        Key(kbEnter);
        PrintChapter();
        EXPECT_TRUE(Showed("Select Chapter")) << c.Status;
    }
    EXPECT_EQ(Printed(), "\f\r\n\f\r\n\f\r\n\f\r\n");
    EXPECT_EQ(PageNumber, 1);
}

TEST_F(CommandTest, CancelInAnAlertEndsTheWholeJob) {
    WriteBook(4);
    // Ready at the start and for chapter 0's line; off line for chapter 1's.
    StatusScript({0x90, 0x90, 0x08, 0x08});
    Key(kbEsc);
    PrintBook();
    EXPECT_EQ(Printed(), Chapter(0, 1) + Header(2, 1) + "\f\r\n");
    EXPECT_EQ(Titles().size(), 0u);   // the notice that stood under the alert has gone
    EXPECT_FALSE(Showed("Are You Done Printing"));
    EXPECT_EQ(BookState.CurrentChapter, 0);
}

TEST_F(CommandTest, AChapterThatCannotBeOpenedEndsTheJobNotTheReader) {
    WriteBook(3);
    std::filesystem::remove(Dir / "GLIMWORT.000");
    std::filesystem::create_directory(Dir / "GLIMWORT.000");
    Key(kbEnter);
    PrintBook();
    EXPECT_TRUE(Showed("ERROR:  file not found"));
    EXPECT_EQ(Printed(), "\f\r\n");
}

TEST_F(CommandTest, PrintChapterComesBackToTheChapterShown) {
    ReadingChapter(8, 8, 40);
    Choose("3");
    PrintChapter();
    EXPECT_EQ(Printed(), Chapter(3, 1) + "\f\r\n");
    EXPECT_EQ(BookState.CurrentChapter, 8);
    ASSERT_NE(ChapterWindow, nullptr);
    EXPECT_EQ(ChapterWindow->Title, "GLIMWORT.008");
    EXPECT_EQ(ChapterWindow->Viewer->Delta.Y, 40);
    Choose("3");   // a second job goes on from the page the first reached
    PrintChapter();
    EXPECT_EQ(Printed(), Chapter(3, 1) + "\f\r\n" + Chapter(3, 2) + "\f\r\n");
}

TEST_F(CommandTest, PrintChapterOfANumberWithoutAFileWarns) {
    WriteBook(3);
    OpenChapterWindow("GLIMWORT.000");
    TChapterWindow* chapter0 = ChapterWindow;
    for (const char* number : {"12", "-1", "999"}) {
        Driver.Shots.clear();
        Choose(number);
        Key(kbEnter);
        PrintChapter();
        EXPECT_TRUE(Showed("Chapter #: " + std::string(number) + " can not be found")) << number;
    }
    EXPECT_EQ(Printed(), "\f\r\n\f\r\n\f\r\n");
    EXPECT_EQ(ChapterWindow, chapter0);   // on chapter 0 the window stays
}

}   // namespace

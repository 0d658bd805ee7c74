// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/chapters.h"
#include "book/chaptertitles.h"
#include "book/contentslist.h"
#include "book/chapterwindow.h"
#include "platform/dcl/dcl.h"
#include "platform/tv/system/drawbuf.h"
#include "tests/book/bookfixture.h"

namespace {

// Builds up the contents dialog from its parts: MadeContents reads the numbered list on the title
// page, FirstTextLine supplies a title where that list has none, ChapterTitles combines the two
// for a whole book, and ContentsChapter shows the result and opens the chosen chapter. The first
// tests work on plain strings, the later ones on a book in the test's directory with keys queued
// ahead for the dialog. Split feeds MadeContents with views into the given text, so that text has
// to outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        // Without a further line feed, find gives npos and the minimum turns it into the text's
        // end, so a last line without an end is kept. A line feed at the very end adds no empty
        // line, as the loop then stops at once.
        end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

// Chapter 0 as bookmake writes it: the title page, then the contents list.
const char* const TitlePage =
    "\n\n                               The Heron Keeper\n\n\nContents\n\n"
    "  1  Chapter One\n"
    "  2  A title long enough that the line is wrapped and goes on\n"
    "  in a line of its own\n"
    "  3  Chapter Three\n"
    "\nWhat stood before the first chapter.\n";

TEST(MadeContents, ReadsTheEntriesOfBookmakesContentsList) {
    const auto lines = Split(TitlePage);
    const std::vector<TContentsEntry> entries = MadeContents(lines);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Title, "Chapter One");
    // The continuation line has no number of its own, so it is joined to the title above it with a
    // single blank.
    EXPECT_EQ(entries[1].Title, "A title long enough that the line is wrapped and goes on in a line of its own");
    EXPECT_EQ(entries[2].Title, "Chapter Three");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(entries[i].Chapter, i + 1);
    EXPECT_EQ(entries[0].FirstLine, 7);
    EXPECT_EQ(entries[1].FirstLine, 8);
    EXPECT_EQ(entries[1].LastLine, 9);
    EXPECT_EQ(entries[2].FirstLine, 10);
    // Lists that are not bookmake's.
    for (const char* text : {"no list here\n  1  One\n", "Chapters\n\n  1  One\n", "Contents\n\n  2  Two\n",
                             "Contents\n\n1  One\n", "Contents\n\n  1 One\n", ""})
        EXPECT_TRUE(MadeContents(Split(text)).empty()) << text;
    // Numbers out of turn end the list.
    EXPECT_EQ(MadeContents(Split("Contents\n  1  One\n  3  Three\n")).size(), 1u);
}

TEST(FirstTextLine, SkipsBlankLinesAndTrimsTheBlanksAround) {
    // A line with only blanks, a tab or a carriage return counts as blank, and a byte-order mark
    // is not part of the title. Text without any such line gives an empty string.
    const struct {
        std::string Text, Want;
    } cases[] = {
        {"\r\n   \r\n\t  The Skerry  \r\nmore\r\n", "The Skerry"},
        {"\xEF\xBB\xBF  Mit \xC3\xA4 \r\n", "Mit \xC3\xA4"},
        {"one line without an end", "one line without an end"},
        {"\n\n\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstTextLine(c.Text), c.Want) << c.Text;
}

class ContentsTest : public BookTest {
protected:
    // The screen while the dialog waited: rows 3 to 20, columns 10 to 69.
    std::string DialogRows() const { return FirstShotRows(3, 20, 10, 69); }
};

TEST_F(ContentsTest, MadeBookListsItsTitlesWithTheChapterShownFocused) {
    std::string page;
    // The literal has bare line feeds, while chapter files end their lines with CR LF.
    for (std::string_view line : Split(TitlePage)) page += std::string(line) + "\r\n";
    Write("GLIMWORT.000", page);
    for (int i = 1; i <= 3; ++i)
        Write("GLIMWORT.00" + std::to_string(i), "\r\n  first of " + std::to_string(i) + "\r\n");
    Write("GLIMWORT.004", "\r\nNot in the list\r\n");   // a chapter the list does not name
    OpenChapterWindow("GLIMWORT.000");
    ASSERT_TRUE(GoToChapter(2));
    // The dialog waits for input inside ContentsChapter, so the key that closes it has to be
    // queued first.
    Key(kbEsc);
    ContentsChapter();
    // Row 0 is the title page's first line of text, rows 1 to 3 come from the list and not from
    // the chapters' "first of" lines, and row 4 falls back on the chapter's own text. The focus
    // shows in the scroll bar: chapter 2 of 0 to 4 puts the mark in the middle.
    EXPECT_EQ(DialogRows(),
              "╔═[■]════════════════════ Contents ════════════════════════╗\n"
              "║                                                          ║\n"
              "║    0  The Heron Keeper                                 ▲ ║\n"
              "║    1  Chapter One                                      ▒ ║\n"
              "║    2  A title long enough that the line is wrapped and ▒ ║\n"
              "║    3  Chapter Three                                    ▒ ║\n"
              "║    4  Not in the list                                  ▒ ║\n"
              "║                                                        ■ ║\n"
              "║                                                        ▒ ║\n"
              "║                                                        ▒ ║\n"
              "║                                                        ▒ ║\n"
              "║                                                        ▒ ║\n"
              "║                                                        ▼ ║\n"
              "║                                                          ║\n"
              "║                   Open    ▄    Cancel   ▄                ║\n"
              "║                 ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀                ║\n"
              "║                                                          ║\n"
              "╚══════════════════════════════════════════════════════════╝\n");
    // Esc changed nothing.
    EXPECT_EQ(BookState.CurrentChapter, 2);
    EXPECT_EQ(ChapterWindow->Title, "GLIMWORT.002");
}

// The titles of UTF-8 chapters reach the list as UTF-8 and are cut there
// at whole characters by their columns; code page 437 ones stay bytes.
TEST_F(ContentsTest, UTF8TitlesReachTheListAsWritten) {
    const std::string mark = "\xEF\xBB\xBF";
    Write("GLIMWORT.000", mark + "Книга\r\nContents\r\n\r\n  1  Глава первая\r\n");
    Write("GLIMWORT.001", mark + "\r\nслово\r\n");
    Write("GLIMWORT.002", mark + "\r\n  第二章 湖\r\n");
    Write("GLIMWORT.003", "\r\nCode page \x82t\x82\r\n");
    const std::vector<std::string> titles = ChapterTitles();
    // The first two come from the title page and its list; chapters 2 and 3 are not listed and
    // give their own first line. Chapter 3 has no mark, so its bytes stay as they are.
    EXPECT_EQ(titles, (std::vector<std::string>{Utf8Str("Книга"), Utf8Str("Глава первая"), Utf8Str("第二章 湖"),
                                                "Code page \x82t\x82"}));
    // A list 12 columns wide leaves 11 for the text: five for the number and its blanks, six for
    // the title. That is six Cyrillic letters or blanks, or three double-width characters.
    TContentsList list(TRect(0, 0, 12, 5), nullptr, titles);
    EXPECT_EQ(list.GetText(1, 255), Utf8Str("  1  Глава "));
    EXPECT_EQ(list.GetText(2, 255), Utf8Str("  2  第二章"));
    EXPECT_EQ(list.GetText(3, 255), "  3  Code p");
    // One column less leaves five for the title, so 章 would need a column that is not there and is
    // dropped whole.
    TContentsList narrower(TRect(0, 0, 11, 5), nullptr, titles);
    EXPECT_EQ(narrower.GetText(2, 255), Utf8Str("  2  第二"));   // a double-width character never halved
}

TEST_F(ContentsTest, EnterOpensTheChosenChapterAsSelectDoes) {
    WriteBook(4);
    OpenChapterWindow("GLIMWORT.000");
    ASSERT_TRUE(GoToChapter(2));
    // Down moves the focus from chapter 2 to 3 and Enter opens it; both wait in the queue until
    // the dialog runs.
    Key(kbDown);
    Key(kbEnter);
    ContentsChapter();   // from chapter 2, focused at the start
    EXPECT_EQ(BookState.CurrentChapter, 3);
    EXPECT_EQ(BookState.PreviousChapter, 2);
    // Chapter 3 takes the place of chapter 2's window, while the front chapter stays open behind
    // it.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GLIMWORT.003", "GLIMWORT.000"}));
    // A directory book's rows are its chapters' first lines.
    EXPECT_TRUE(Showed("   3  This is chapter 3")) << Driver.Shots.front();
}

// In a compressed book the start of each chapter is expanded in memory.
TEST_F(ContentsTest, ACompressedBookIsTitledFromItsExpandedText) {
    const auto imploded = [](const std::string& text) {
        std::string out;
        EXPECT_EQ(dcl::Implode(text, dcl::dcAscii, 1024, out), dcl::dcOk);
        return out;
    };
    std::string two = "\r\n   Two by the shore\r\n";
    // Makes the chapter far longer than its title needs, although only the first line of text
    // matters here.
    for (int i = 0; i < 3000; ++i) two += "a long chapter's line " + std::to_string(i) + "\r\n";
    Write("GLIMWORT.000", imploded("Title\r\nContents\r\n\r\n  1  The Heron\r\n"));
    Write("GLIMWORT.001", imploded("\r\nchapter one\r\n"));
    Write("GLIMWORT.002", imploded(two));
    // This cannot be expanded and is not in the list either, so its title is made from the
    // chapter's number.
    Write("GLIMWORT.003", "not imploded at all");
    CompressedChapters = 1;
    const std::vector<std::string> titles = ChapterTitles();
    // Turned off before the first check, so that the flag does not stay on for later tests if one
    // fails.
    CompressedChapters = 0;
    EXPECT_EQ(titles, (std::vector<std::string>{"Title", "The Heron", "Two by the shore", "Chapter 3"}));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Dir)) ++files;
    // The four chapters written above are all the directory may hold.
    EXPECT_EQ(files, 4u) << "no work file was made";
}

}   // namespace

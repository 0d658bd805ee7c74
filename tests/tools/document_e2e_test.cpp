// SPDX-License-Identifier: MIT
// Books made by bookmake from the documents people have (EPUB, HTML, DOCX,
// each made here by pandoc from one Markdown text), read in the real reader.
#include <filesystem>
#include <string>
#include "tests/harness/ptyprogram.h"
#include "tests/tools/toolrun.h"

namespace fs = std::filesystem;

namespace {

// The three level-one headings set the chapter counts the tests expect. The notes hang under the
// first and the third heading, so a note gathered into the wrong chapter shows.
const char Source[] =
    "---\n"
    "title: The Heron Keeper\n"
    "author: Zo\u00EB Marsh\n"
    "date: 2026\n"
    "---\n"
    "\n"
    "# First Light\n"
    "\n"
    "The keeper Zo\u00EB woke before the heron.[^1] Hopes \u2260 plans.\n"
    "\n"
    "[^1]: Herons wake early.\n"
    "\n"
    "| Bird | Count |\n"
    "|------|-------|\n"
    "| heron | 3 |\n"
    "\n"
    "# Second Tide\n"
    "\n"
    "Water rose over [the reeds](http://example.com/reeds).\n"
    "\n"
    "# Third Night\n"
    "\n"
    "The end of the ledger.[^2]\n"
    "\n"
    "[^2]: The last note.\n";

class DocumentBook : public ToolTest {
protected:
    // Makes book.EXT from the Markdown source with pandoc.
    void MakeSource(const std::string& ext) {
        // The file names are relative because Run changes to Dir first. With -s pandoc writes a
        // whole document, so the title and author reach the HTML too.
        Write("book.md", Source);
        const TToolResult r = Run("pandoc", "-s book.md -o book." + ext);
        // A failed ASSERT returns from this helper only: the calling test is marked failed but
        // runs on.
        ASSERT_EQ(r.Code, 0) << r.Output;
    }
    bool NothingMade() const { return !fs::exists(Dir / "book"); }
};

TEST_F(DocumentBook, ChaptersFollowTheHeadingsAfterATitlePage) {
    for (const std::string ext : {"epub", "html", "docx"}) {
        SCOPED_TRACE(ext);
        // Dir lasts for the whole test, so the book of the format before must go, or its files
        // could answer for this one.
        fs::remove_all(Dir / "book");
        MakeSource(ext);
        const TToolResult made = Run(BOOKMAKE_PATH, "-o book book." + ext);
        ASSERT_EQ(made.Code, 0) << made.Output;
        // The title page is 000 and the three headings are 001 to 003, so 004 must not exist.
        EXPECT_NE(made.Output.find("4 chapters (GLIMWORT.000 to GLIMWORT.003)"), std::string::npos) << made.Output;
        EXPECT_EQ(made.Output.find("U+2260"), std::string::npos) << "a UTF-8 chapter replaces nothing";
        EXPECT_FALSE(fs::exists(Dir / "book" / "GLIMWORT.004"));

        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start(READER_PATH, {}, {}, (Dir / "book").string())) << t.Error();
        ASSERT_TRUE(t.WaitForText("CopyRight Notice", 15000)) << t.ScreenText();
        t.SendKey(TKey::Enter);
        ASSERT_TRUE(t.WaitForScreen("The Heron Keeper", 5000)) << t.ScreenText();
        EXPECT_TRUE(t.ScreenContains("Zo\u00EB Marsh")) << t.ScreenText();
        EXPECT_TRUE(t.ScreenContains("Contents")) << t.ScreenText();
        // Each chapter in order, with its own footnote.
        const char* const chapters[][2] = {{"First Light", "Herons wake early."},
                                           {"Second Tide", "Water rose over the reeds <http://example.com/reeds>."},
                                           {"Third Night", "The last note."}};
        // The reader starts on the title page and each F9 goes one chapter on, so the loop ends in
        // the third. The two F8 below then lead back to the second and the first.
        for (const auto& c : chapters) {
            t.Send(Key::F(9));
            ASSERT_TRUE(t.WaitForScreen(c[0], 5000)) << t.ScreenText();
            EXPECT_TRUE(t.ScreenContains(c[1])) << t.ScreenText();
        }
        t.Send(Key::F(8));
        ASSERT_TRUE(t.WaitForScreen("Second Tide", 5000)) << t.ScreenText();
        t.Send(Key::F(8));
        ASSERT_TRUE(t.WaitForScreen("The keeper Zo\u00EB woke before the heron.", 5000)) << t.ScreenText();
        // The table's row, its columns as wide as the format makes them.
        const int row = t.FindRow("║heron ");
        // The border in the search text keeps the sentence about the heron from being taken for
        // the table's row.
        ASSERT_GT(row, 0) << t.ScreenText();
        EXPECT_NE(t.Row(row).find(" 3 "), std::string::npos) << t.Row(row);
        EXPECT_TRUE(t.ScreenContains("Hopes \u2260 plans.")) << t.ScreenText();
        t.Send(Key::Alt('x'));
        EXPECT_TRUE(t.WaitExit(5000).Ok());
    }
}

TEST_F(DocumentBook, SplitStillDecides) {
    MakeSource("docx");
    // Only one of the three headings matches, so there are two chapters: 000 with all before
    // "Second Tide", and 001 from there on, "Third Night" included.
    const TToolResult made = Run(BOOKMAKE_PATH, "--split '^Second' -o book book.docx");
    ASSERT_EQ(made.Code, 0) << made.Output;
    EXPECT_NE(made.Output.find("2 chapters"), std::string::npos) << made.Output;
    // rfind with position 0 asks whether the text starts with these words. Chapter lines end in CR
    // LF.
    EXPECT_EQ(Read("book/GLIMWORT.001").rfind("Second Tide\r\n", 0), 0u);
}

TEST_F(DocumentBook, FailuresSayWhyAndLeaveNothing) {
    MakeSource("epub");
    const std::string epub = Read("book.epub");
    // An EPUB is a ZIP archive, whose directory stands at the end, so the first half alone cannot
    // be opened.
    Write("cut.epub", epub.substr(0, epub.size() / 2));
    Write("notes.xyz", "some words\n");
    Write("page.data", "<!DOCTYPE html><html><body><h1>One</h1><p>text</p></body></html>");
    struct Case {
        // A std::string, so that the == below compares the text and not two pointers.
        std::string args;
        const char* says;
        int code;
    };
    for (const Case& c : {
             Case{"-o book cut.epub", "bookmake: ", 1},   // pandoc's own words follow
             Case{"-o book notes.xyz", "cannot tell what kind of file notes.xyz is", 1},
             // Without pandoc: which package to install, for which format.
             Case{"-o book book.epub",
                  "EPUB is read through pandoc, which is not installed: install the Debian package pandoc", 1},
         }) {
        const bool noPandoc = c.args == "-o book book.epub";
        // env gives bookmake a PATH without pandoc. Run quotes only the program it is given, here
        // env, so bookmake's own path is quoted in the arguments.
        const TToolResult r =
            noPandoc ? Run("/usr/bin/env", std::string("PATH=/nonexistent '") + BOOKMAKE_PATH + "' " + c.args)
                     : Run(BOOKMAKE_PATH, c.args);
        EXPECT_EQ(r.Code, c.code) << c.args << "\n" << r.Output;
        EXPECT_NE(r.Output.find(c.says), std::string::npos) << c.args << "\n" << r.Output;
        EXPECT_TRUE(NothingMade()) << c.args;
        // A book wrongly left by one case must not fail the cases after it.
        fs::remove_all(Dir / "book");
    }
    // An HTML page is known by its content whatever its name.
    const TToolResult page = Run(BOOKMAKE_PATH, "-o book page.data");
    EXPECT_EQ(page.Code, 0) << page.Output;
    EXPECT_TRUE(fs::exists(Dir / "book" / "GLIMWORT.001"));
}

}   // namespace

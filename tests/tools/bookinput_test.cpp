// SPDX-License-Identifier: MIT
// What bookmake reads: standard input ("-"), and documents compressed with
// gzip, bzip2 or xz, known by their content, giving the same book as the
// text itself; damaged data refused with nothing left behind.
#include <filesystem>
#include "tests/tools/toolrun.h"

namespace fs = std::filesystem;

namespace {

// Runs bookmake through a shell, which supplies the pipes, redirections and compressors. Good
// input is judged against a book made from the plain file, damaged input by exit code, message and
// what is left in the directory, and a compressed HTML document by the text of its chapters.
class BookInput : public ToolTest {};

TEST_F(BookInput, PipedAndCompressedTextsMakeTheBookOfTheTextItself) {
    std::string text;
    // Thirty lines at ten a chapter fill GLIMWORT.000 to GLIMWORT.002, so a book cut short or with
    // text doubled would show in the last chapter or in a GLIMWORT.003.
    for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + " of the story.\n";
    Write("story.txt", text);
    ASSERT_EQ(Run(BOOKMAKE_PATH, "--lines 10 -o plain story.txt").Code, 0);
    const std::string last = Read("plain/GLIMWORT.002");
    // An empty last chapter would make the comparisons below prove little.
    ASSERT_FALSE(last.empty());
    struct TCase {
        const char* Name;
        const char* Command;   // makes the book "book" in a shell, from story.txt
    } cases[] = {
        {"standard input", "cat story.txt | '" BOOKMAKE_PATH "' --lines 10 -o book -"},
        {"a file sent in", "'" BOOKMAKE_PATH "' --lines 10 -o book - <story.txt"},
        {"gzip", "gzip -c story.txt >s.gz && '" BOOKMAKE_PATH "' --lines 10 -o book s.gz"},
        {"gzip, two members",
         "head -c 200 story.txt | gzip >s.gz && tail -c +201 story.txt | gzip >>s.gz && '" BOOKMAKE_PATH
         "' --lines 10 -o book s.gz"},
        {"bzip2 under a name without a suffix",
         "bzip2 -c story.txt >story && '" BOOKMAKE_PATH "' --lines 10 -o book story"},
        {"xz, two streams", "head -c 99 story.txt | xz >s.xz && tail -c +100 story.txt | xz >>s.xz && '" BOOKMAKE_PATH
                            "' --lines 10 -o book s.xz"},
        {"xz on standard input", "xz -c story.txt | '" BOOKMAKE_PATH "' --lines 10 -o book -"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the book of the case before, so that its files can't pass for this one's.
        fs::remove_all(Dir / "book");
        const TToolResult r = Run("sh", std::string("-c \"") + c.Command + "\"");
        ASSERT_EQ(r.Code, 0) << r.Output;
        EXPECT_EQ(Read("book/GLIMWORT.000"), Read("plain/GLIMWORT.000"));
        EXPECT_EQ(Read("book/GLIMWORT.002"), last);
        EXPECT_FALSE(fs::exists(Dir / "book/GLIMWORT.003"));
    }
}

TEST_F(BookInput, DamagedCompressedDataIsRefusedAndLeavesNothing) {
    // The data below starts with its format's own mark, so it is recognised first and then fails
    // while being unpacked.
    Write("story.txt", std::string(5000, 'x') + "\n");
    ExpectCases("sh",
                {
                    {"-c \"gzip -c story.txt | head -c 40 >cut.gz && '" BOOKMAKE_PATH "' -o book cut.gz\"", 1,
                     "bookmake: cannot read cut.gz: it is not whole gzip data"},
                    {"-c \"printf 'BZh9 not bzip2 at all' >bad.bz2 && '" BOOKMAKE_PATH "' -o book bad.bz2\"", 1,
                     "bookmake: cannot read bad.bz2: it is not whole bzip2 data"},
                    {"-c \"xz -c story.txt | head -c 60 | '" BOOKMAKE_PATH "' -o book -\"", 1,
                     "bookmake: cannot read standard input: it is not whole xz data"},
                },
                [&] {
                    // The inputs are plain files here, while a book is a directory, so anything
                    // but a regular file was left by the failed run.
                    for (const auto& e : fs::directory_iterator(Dir))
                        EXPECT_TRUE(e.is_regular_file()) << e.path() << " was left";
                });
}

TEST_F(BookInput, ACompressedDocumentIsReadAsWhatItsInnerNameSays) {
    if (std::system("command -v pandoc >/dev/null 2>&1") != 0) GTEST_SKIP() << "pandoc is not installed";
    Write("manual.html",
          "<html><body><h1>Install</h1><p>Run the installer.</p>"
          "<h1>Use</h1><p>Open a book.</p></body></html>");
    // gzip replaces manual.html with manual.html.gz, so only the compressed document is there to
    // read. Each heading starts a chapter, which puts the two paragraphs in files 001 and 002.
    const TToolResult r = Run("sh", "-c \"gzip manual.html && '" BOOKMAKE_PATH "' -o book manual.html.gz\"");
    ASSERT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(Read("book/GLIMWORT.001").find("Run the installer."), std::string::npos) << Read("book/GLIMWORT.001");
    EXPECT_NE(Read("book/GLIMWORT.002").find("Open a book."), std::string::npos);
}

}   // namespace

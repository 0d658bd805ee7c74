// A book made by bookmake from a UTF-8 text, read in the real reader that
// bookmake set up for it.
#include <filesystem>
#include "tests/harness/ptyprogram.h"
#include "tests/tools/toolrun.h"

namespace fs = std::filesystem;

namespace {

using BookMakeRun = ToolTest;

// Row y of the front window's text, columns 1 to 78, as UTF-8 with trailing blanks dropped.
std::string TextRow(const TPtyProgram& t, int y) {
    std::string row;
    for (int x = 1; x < 79; ++x) row += t.Cell(x, y).Text.empty() ? " " : t.Cell(x, y).Text;
    return row.erase(row.find_last_not_of(' ') + 1);
}

TEST_F(BookMakeRun, AMadeNamedCompressedBookReadsAndMovesThroughItsChapters) {
    Write("story.txt",
          "The Lamplighter\n"
          "\n"
          "Chapter 1: The Quay\n"
          "\tOld Zeno walked the quay at Saint-\u00C9tienne with his lantern \u2014 it swung like a "
          "pendulum in the wind, its light falling on the cobbles and on the black water.\n"
          "Caf\u00E9, na\u00EFve, \u00C5ngstr\u00F6m, \u0141\u00F3d\u017A and a snowman \u2603.\n"
          "Chapter 2: The Ship\n"
          "\tA ship came in at dawn.\n");
    TToolResult r = Run(BOOKMAKE_PATH, std::string("--cp437 --split '^Chapter ' --name STORY --compress --reader '") +
                                           READER_PATH + "' -o book story.txt");
    ASSERT_EQ(r.Code, 0) << r.Output;
    ASSERT_TRUE(fs::exists(Dir / "book" / "STORY.002"));

    TPtyProgram t(80, 25);
    ASSERT_TRUE(t.Start((Dir / "book" / "reader").string(), {}, {}, (Dir / "book").string())) << t.Error();
    ASSERT_TRUE(t.WaitForText("CopyRight Notice", 15000)) << t.ScreenText();
    t.SendKey(TKey::Enter);
    ASSERT_TRUE(t.WaitForText("The Lamplighter", 5000)) << t.ScreenText();
    EXPECT_NE(t.Row(1).find("STORY.000"), std::string::npos) << t.ScreenText();
    t.Send(Key::F(1));   // its help came along beside it
    EXPECT_TRUE(t.WaitForScreen("Reading the book", 5000)) << t.ScreenText();
    t.SendKey(TKey::Esc);
    ASSERT_TRUE(t.WaitFor([&] { return !t.ScreenContains("Reading the book"); }, 5000)) << t.ScreenText();

    t.Send(Key::F(9));
    ASSERT_TRUE(t.WaitForText("Chapter 1: The Quay", 5000)) << t.ScreenText();
    t.WaitQuiet(50, 2000);
    EXPECT_NE(t.Row(1).find("STORY.001"), std::string::npos);
    EXPECT_EQ(TextRow(t, 2), "Chapter 1: The Quay");
    EXPECT_EQ(TextRow(t, 3), "        Old Zeno walked the quay at Saint-\u00C9tienne with his lantern -- it swung");
    EXPECT_EQ(TextRow(t, 4), "        like a pendulum in the wind, its light falling on the cobbles and on");
    EXPECT_EQ(TextRow(t, 5), "        the black water.");
    EXPECT_EQ(TextRow(t, 6), "Caf\u00E9, na\u00EFve, \u00C5ngstr\u00F6m, L\u00F3dz and a snowman ?.");

    t.Send(Key::F(9));
    ASSERT_TRUE(t.WaitForText("Chapter 2: The Ship", 5000)) << t.ScreenText();
    t.WaitQuiet(50, 2000);
    EXPECT_EQ(TextRow(t, 3), "        A ship came in at dawn.");
    t.Send(Key::F(9));
    ASSERT_TRUE(t.WaitForText("Chapter 3 could not be Found.", 5000)) << t.ScreenText();
    t.SendKey(TKey::Enter);
    t.WaitFor([&] { return !t.ScreenContains("could not be Found"); }, 5000);
    t.Send(Key::F(8));
    ASSERT_TRUE(t.WaitForText("Chapter 1: The Quay", 5000)) << t.ScreenText();
    // The reader expanded into its work file there, and keeps its bookmark name.
    EXPECT_EQ(Read("book/READER.WRK").substr(0, 21), "Chapter 1: The Quay\r\n");
    t.Send(Key::Alt('x'));
    EXPECT_TRUE(t.WaitExit(5000).Ok());
}

}  // namespace

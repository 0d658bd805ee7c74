// SPDX-License-Identifier: MIT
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
    // A cell with no text counts as one blank, so the words after it keep their columns.
    for (int x = 1; x < 79; ++x) row += t.Cell(x, y).Text.empty() ? " " : t.Cell(x, y).Text;
    // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // row is erased and the result is empty.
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

}   // namespace

namespace {

// A text of seven languages makes UTF-8 chapters with nothing replaced;
// in the reader, find matches by characters: "слово" finds "Слово",
// "Straße" finds "STRASSE", a decomposed "é" finds a composed one, each hit
// scrolled to the top and marked.
TEST_F(BookMakeRun, ABookInManyScriptsKeepsEveryCharacterAndFindsByCharacters) {
    std::string chinese, japanese;
    for (int i = 0; i < 5; ++i) chinese += "这是一个很长的中文句子，用来测试换行。";
    for (int i = 0; i < 4; ++i) japanese += "日本語の文章です。「こんにちは」と言いました。";
    std::string more;   // lines enough for each hit to scroll to the top
    for (int i = 1; i <= 30; ++i) more += "more " + std::to_string(i) + "\n";
    Write("scripts.txt",
          "Many Scripts\n"
          "Chapter 1\n"
          "Was nun? Слово за слово, и дело пошло.\n"
          "Ο λόγος είναι σύντομος.\n"
          "Zażółć gęślą jaźń, ąłę.\n"
          "Die STRASSE ist lang und schön.\n"
          "Un caf\u00E9 au lait, s'il vous pla\u00EEt.\n" +
              chinese + "\n" + japanese + "\n" + more);
    const TToolResult r = Run(BOOKMAKE_PATH, "--split '^Chapter ' -o book scripts.txt");
    ASSERT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(r.Output.find("1 in UTF-8"), std::string::npos) << r.Output;
    EXPECT_EQ(r.Output.find("became"), std::string::npos) << r.Output;
    const std::string chapter = Read("book/GLIMWORT.001");
    ASSERT_EQ(chapter.rfind("\xEF\xBB\xBF"
                            "Chapter 1\r\n",
                            0),
              0u)
        << chapter;
    EXPECT_NE(chapter.find("Zażółć gęślą jaźń, ąłę."), std::string::npos) << chapter;
    EXPECT_EQ(Read("book/GLIMWORT.000"), "Many Scripts\r\n");   // nothing outside code page 437

    TPtyProgram t(80, 25);
    ASSERT_TRUE(t.Start(READER_PATH, {}, {}, (Dir / "book").string())) << t.Error();
    ASSERT_TRUE(t.WaitForText("CopyRight Notice", 15000)) << t.ScreenText();
    t.SendKey(TKey::Enter);
    ASSERT_TRUE(t.WaitForText("Many Scripts", 5000)) << t.ScreenText();
    t.Send(Key::F(9));
    ASSERT_TRUE(t.WaitForText("Zażółć gęślą jaźń", 5000)) << t.ScreenText();
    const struct {
        const char* Typed;
        const char* TopLine;
        int Column, Width;   // the hit's first column in the line, and its columns
    } finds[] = {
        {"слово", "Was nun? Слово за слово, и дело пошло.", 9, 5},
        {"Straße", "Die STRASSE ist lang und schön.", 4, 7},
        {"cafe\u0301", "Un café au lait, s'il vous plaît.", 3, 4},
    };
    for (const auto& f : finds) {
        t.Send("/");
        ASSERT_TRUE(t.WaitForText("Text to find", 3000)) << t.ScreenText();
        t.SendText(f.Typed);
        t.SendKey(TKey::Enter);
        ASSERT_TRUE(t.WaitFor([&] { return TextRow(t, 2) == f.TopLine; }, 3000)) << f.Typed << "\n" << t.ScreenText();
        const int x = 1 + f.Column;
        EXPECT_NE(t.Cell(x, 2).PcAttr(), t.Cell(x - 1, 2).PcAttr()) << f.Typed;
        EXPECT_EQ(t.Cell(x + f.Width - 1, 2).PcAttr(), t.Cell(x, 2).PcAttr()) << f.Typed;
        EXPECT_EQ(t.Cell(x + f.Width, 2).PcAttr(), t.Cell(x - 1, 2).PcAttr()) << f.Typed;
    }
    t.Send(Key::Alt('x'));
    EXPECT_TRUE(t.WaitExit(5000).Ok());
}

}   // namespace

// SPDX-License-Identifier: MIT
// The application shell in a real pseudo-terminal: menus, status line,
// indicators, options, start-up order, exit.
#include <gtest/gtest.h>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "tests/app_e2e/readerfixture.h"
#include "tests/harness/files.h"

namespace {

struct MenuCase {
    const char* entry;   // text on the bar
    char hotLetter;
    int rightPresses;   // from File, after F10
    std::vector<std::pair<const char*, const char*>> items;   // item, key label
};

const std::vector<MenuCase>& Menus() {
    static const std::vector<MenuCase> menus = {
        {"File",
         'f',
         0,
         {{"Select a Chapter", "F7"},
          {"Previous Chapter", "F8"},
          {"Next Chapter", "F9"},
          {"Change Drive/Dir", "Ctrl-F7"},
          {"Exit", "Alt-X"}}},
        {"Window",
         'w',
         1,
         {{"Zoom Current Window", "F3"}, {"Resize/Move Window", "Ctrl-F5"}, {"Switch Active Window", "F6"}}},
        {"Print", 'p', 2, {{"Print Book", "F4"}, {"Print Chapter", "F5"}}},
        {"Utilities",
         'u',
         3,
         {{"Save Book Mark", "F2"},
          {"Delete Book Mark", "Alt-F2"},
          {"Mouse Setting", "Alt-M"},
          {"Screen Colors", "Alt-C"},
          {"Drop to DOS", "Alt-O"},
          {"Copyright Notice", ""}}},
    };
    return menus;
}

// Each item stands on its own row below the previous one, with its key
// label to the right of it.
void ExpectMenuOpen(TPtyProgram& t, const MenuCase& m) {
    ASSERT_TRUE(t.WaitForText(m.items.front().first, 3000)) << m.entry << "\n" << t.ScreenText();
    t.WaitQuiet(100, 1000);
    int lastRow = 0;
    for (auto [item, label] : m.items) {
        int row = t.FindRow(item);
        ASSERT_GT(row, lastRow) << item << "\n" << t.ScreenText();
        std::string text = t.Row(row);
        std::size_t at = text.find(item);
        if (*label) {
            std::size_t labelAt = text.find(label, at + std::string(item).size());
            EXPECT_NE(labelAt, std::string::npos) << item << " has no label " << label << "\n" << text;
        }
        lastRow = row;
    }
}

class ShellRun : public ReaderRun {};

TEST_F(ShellRun, MenuBarAndStatusLineShowTheirEntries) {
    Start();
    std::string bar = Term.Row(0);
    std::size_t at = 0;
    for (const auto& m : Menus()) {
        at = bar.find(m.entry, at);
        EXPECT_NE(at, std::string::npos) << m.entry << " in " << bar;
    }
    std::string status = Term.Row(24);
    at = 0;
    for (const char* key : {"F1 Help", "F8 Prev Chap", "F9 Next Chap", "F10 Menu", "Alt-X Exit"}) {
        at = status.find(key, at);
        EXPECT_NE(at, std::string::npos) << key << " in " << status;
    }
}

TEST_F(ShellRun, EverySubmenuOpensByF10AltLetterAndMouse) {
    Start();
    for (const auto& m : Menus()) {
        SCOPED_TRACE(m.entry);
        Term.Send(Key::F(10));
        for (int i = 0; i < m.rightPresses; ++i) Term.SendKey(TKey::Right);
        Term.SendKey(TKey::Down);
        ExpectMenuOpen(Term, m);
        Term.SendKey(TKey::Esc);
        Term.SendKey(TKey::Esc);
        ASSERT_TRUE(Term.WaitFor([&] { return Term.FindRow(m.items.front().first) < 0; }, 3000));

        Term.Send(Key::Alt(m.hotLetter));
        ExpectMenuOpen(Term, m);
        Term.SendKey(TKey::Esc);
        ASSERT_TRUE(Term.WaitFor([&] { return Term.FindRow(m.items.front().first) < 0; }, 3000));

        int col = static_cast<int>(Term.Row(0).find(m.entry));
        Term.Send(MouseClick(col, 0));
        ExpectMenuOpen(Term, m);
        Term.SendKey(TKey::Esc);
        ASSERT_TRUE(Term.WaitFor([&] { return Term.FindRow(m.items.front().first) < 0; }, 3000));
    }
}

// The Utilities box (8 rows, 2 of them lines, about 30 columns) open while
// the terminal shrinks: where it still fits it moves into view, else the
// menu closes; back at 80x25 it is never left cut.
TEST_F(ShellRun, OpenMenuBoxSurvivesResizesWhole) {
    Start();
    const MenuCase& utilities = Menus()[3];
    struct TCase {
        int cols, rows;
        bool fits;
    } cases[] = {
        {20, 8, false},
        {10, 4, false},
        {30, 6, false},
        {50, 12, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        Term.Send(Key::Alt('u'));
        ExpectMenuOpen(Term, utilities);
        Term.Resize(c.cols, c.rows);
        // The status line (or the memory figure over it) on the new bottom row,
        // where a window's side stood: the reader has drawn the new size.
        ASSERT_TRUE(Term.WaitFor(
            [&] {
                const std::string bottom = Term.Row(c.rows - 1);
                return bottom.find("\u2551") == std::string::npos && bottom.find_first_not_of(' ') != std::string::npos;
            },
            3000))
            << Term.ScreenText();
        if (c.fits) ASSERT_TRUE(Term.WaitForText("Copyright Notice", 3000)) << Term.ScreenText();
        else
            ASSERT_TRUE(Term.WaitFor([&] { return Term.FindRow("Save") < 0 && Term.FindRow("Delete") < 0; }, 3000))
                << Term.ScreenText();
        Term.Resize(80, 25);
        ASSERT_TRUE(Term.WaitForText("F10 Menu", 3000)) << Term.ScreenText();
        if (!c.fits) {
            Term.WaitQuiet(200, 1000);
            EXPECT_LT(Term.FindRow("Book Mark"), 0) << Term.ScreenText();
            Term.Send(Key::Alt('u'));
        }
        ExpectMenuOpen(Term, utilities);
        // Whole: the texts apart from their labels, the bottom border under the
        // last item, clear of the status line.
        const int save = Term.FindRow("Save Book Mark"), last = Term.FindRow("Copyright Notice");
        EXPECT_NE(Term.Row(save).find("Save Book Mark  "), std::string::npos) << Term.ScreenText();
        EXPECT_NE(Term.Row(last + 1).find("\u2514"), std::string::npos) << Term.ScreenText();
        EXPECT_NE(Term.Row(24).find("F10 Menu"), std::string::npos) << Term.ScreenText();
        // End chooses the last item, which shows the copyright notice.
        Term.SendKey(TKey::End);
        Term.SendKey(TKey::Enter);
        ASSERT_TRUE(Term.WaitForText("Copyright (C)", 3000)) << Term.ScreenText();
        Term.SendKey(TKey::Esc);
        ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Copyright (C)"); }, 3000)) << Term.ScreenText();
    }
}

// A press on a title opens that title's box, also after another one was used.
TEST_F(ShellRun, PressOnATitleOpensItAtOnce) {
    Start();
    Term.Send(Key::Alt('p'));
    ASSERT_TRUE(Term.WaitForText("Print Chapter", 3000)) << Term.ScreenText();
    Term.SendKey(TKey::Esc);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Print Chapter"); }, 3000));
    const int file = static_cast<int>(Term.Row(0).find("File"));
    Term.Send(MouseDown(file, 0));
    // The first box to show is File's (the Print box would stay until the
    // held button repeats, 0.4 s and more).
    ASSERT_TRUE(Term.WaitFor(
        [&] { return Term.ScreenContains("Select a Chapter") || Term.ScreenContains("Print Chapter"); }, 3000))
        << Term.ScreenText();
    EXPECT_FALSE(Term.ScreenContains("Print Chapter")) << Term.ScreenText();
    EXPECT_TRUE(Term.WaitForText("Select a Chapter", 3000)) << Term.ScreenText();
    Term.Send(MouseUp(file, 0));
    Term.SendKey(TKey::Esc);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Select a Chapter"); }, 3000));
}

// The clock reads HH:MM:SS at columns 71-78 of row 0 and moves on.
TEST_F(ShellRun, ClockShowsLocalTimeAndTicks) {
    Start();
    auto clockText = [&] {
        std::string s;
        for (int x = 71; x <= 78; ++x) s += Term.Cell(x, 0).Text;
        return s;
    };
    ASSERT_TRUE(Term.WaitFor([&] { return clockText()[2] == ':'; }, 3000)) << Term.Row(0);
    std::string first = clockText();
    ASSERT_EQ(first.size(), 8u) << first;
    EXPECT_EQ(first[5], ':');
    int h = std::stoi(first.substr(0, 2)), m = std::stoi(first.substr(3, 2)), s = std::stoi(first.substr(6, 2));
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int diff = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) - (h * 3600 + m * 60 + s);
    EXPECT_LE(std::abs(diff), 3) << first;
    EXPECT_TRUE(Term.WaitFor([&] { return clockText() != first; }, 2500)) << first;
    EXPECT_EQ(Term.Cell(79, 0).Text, " ");
}

TEST_F(ShellRun, FreeMemoryFigureStandsRightAligned) {
    Start();
    std::string field;
    for (int x = 70; x <= 78; ++x) field += Term.Cell(x, 24).Text;
    ASSERT_EQ(field.size(), 9u);
    std::size_t first = field.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << field;
    EXPECT_EQ(field.find_first_not_of("0123456789", first), std::string::npos) << field;
    EXPECT_GT(std::stol(field.substr(first)), 0);
}

TEST_F(ShellRun, FreeMemoryFigureIsZeroWhenNothingIsFree) {
    // With no memory at all even the notice is refused.
    ASSERT_TRUE(Term.Start(READER_PATH, {}, {"READER_HEAP_LIMIT=1"}, Dir.string())) << Term.Error();
    ASSERT_TRUE(Term.WaitForText("Not enough memory available", 10000)) << Term.ScreenText();
    auto field = [&] {
        std::string s;
        for (int x = 70; x <= 78; ++x) s += Term.Cell(x, 24).Text;
        return s;
    };
    EXPECT_TRUE(Term.WaitFor([&] { return field() == "        0"; }, 3000)) << "[" << field() << "]";
}

TEST_F(ShellRun, AltXExitsAtOnceWithCodeZero) {
    Start();
    Term.Send(Key::Alt('x'));
    TPtyExit e = Term.WaitExit(3000);
    EXPECT_TRUE(e.Ok()) << e.Describe();
    EXPECT_TRUE(Term.TerminalRestored()) << Term.ModesLeftOn();
}

TEST_F(ShellRun, FileMenuExitEndsTheProgram) {
    Start();
    Term.Send(Key::Alt('f'));
    ASSERT_TRUE(Term.WaitForText("Exit", 3000));
    Term.Send("x");
    TPtyExit e = Term.WaitExit(3000);
    EXPECT_TRUE(e.Ok()) << e.Describe();
    EXPECT_TRUE(Term.TerminalRestored()) << Term.ModesLeftOn();
}

// NOMOUSE hides the pointer but a click on the status line still acts.
TEST_F(ShellRun, StatusLineExitByMouseAlsoWithNoMouse) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"nomouse"}}) {
        SCOPED_TRACE(args.empty() ? "no options" : "nomouse");
        TPtyProgram t(80, 25);
        StartIn(t, args);
        int col = static_cast<int>(t.Row(24).find("Alt-X"));
        ASSERT_GE(col, 0) << t.Row(24);
        t.Send(MouseClick(col + 1, 24));
        TPtyExit e = t.WaitExit(3000);
        EXPECT_TRUE(e.Ok()) << e.Describe();
        EXPECT_TRUE(t.TerminalRestored()) << t.ModesLeftOn();
    }
}

// The status line's shortcut letters show the palette in use: colour 74h,
// black-and-white 7Fh, monochrome 0Fh.
TEST_F(ShellRun, PaletteOptionsAreWholeWordsAndTheLaterWins) {
    struct Case {
        std::vector<std::string> args;
        int attr;
    };
    const Case cases[] = {
        {{}, 0x74},
        {{"mono"}, 0x0F},
        {{"Mono"}, 0x0F},
        {{"MONO"}, 0x0F},
        {{"bw"}, 0x7F},
        {{"/MONO"}, 0x74},
        {{"-MONO"}, 0x74},
        {{"MONOCHROME"}, 0x74},
        {{"MONO", "BW"}, 0x7F},
        {{"BW", "MONO"}, 0x0F},
        {{"book", "mono", "x"}, 0x0F},
    };
    // All at once: each waits out its own title picture.
    std::vector<std::unique_ptr<TPtyProgram>> runs;
    for (const auto& c : cases) {
        runs.push_back(std::make_unique<TPtyProgram>(80, 25));
        ASSERT_TRUE(runs.back()->Start(READER_PATH, c.args, {}, Dir.string())) << runs.back()->Error();
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        TPtyProgram& t = *runs[i];
        std::string name;
        for (const auto& a : cases[i].args) name += a + " ";
        SCOPED_TRACE(name);
        ASSERT_TRUE(t.WaitForText("CopyRight Notice", 15000)) << t.ScreenText();
        t.SendKey(TKey::Enter);
        ASSERT_TRUE(t.WaitFor(
            [&] { return !t.ScreenContains("CopyRight Notice") && t.Row(24).find("Alt-X Exit") != std::string::npos; },
            5000));
        int col = static_cast<int>(t.Row(24).find("F1"));
        ASSERT_GE(col, 0);
        EXPECT_EQ(t.Cell(col, 24).PcAttr(), cases[i].attr) << "status line " << t.Row(24);
        t.Send(Key::Alt('x'));
        EXPECT_TRUE(t.WaitExit(3000).Ok());
    }
}

// A dialog open while the terminal shrinks to 40x12 and grows back stands
// where it stood before: Select Chapter at its own place, the centred
// Colors and Change Directory dialogs centred.
TEST_F(ShellRun, DialogsStandWhereTheyStoodAfterTheScreenShrinksAndGrows) {
    Start();
    struct TCase {
        std::string Key, Title;
    } cases[] = {
        {Key::F(7), "Select Chapter"},
        {Key::Alt('c'), "Colors"},
        {Key::F(7, kmCtrl), "Change Directory"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        Term.Send(c.Key);
        ASSERT_TRUE(Term.WaitForScreen(" " + c.Title + " ", 5000)) << Term.ScreenText();
        const TPtyProgram::TPos before = Term.Find(" " + c.Title + " ");
        // Rows 2 to 23: the clock and the memory figure may change meanwhile.
        auto middle = [&] {
            std::string rows;
            for (int y = 2; y < 24; ++y) rows += Term.Row(y) + "\n";
            return rows;
        };
        const std::string screen = middle();
        Term.Resize(40, 12);
        ASSERT_TRUE(Term.WaitFor([&] { return Term.Row(11).find("\u2551") == std::string::npos; }, 3000))
            << Term.ScreenText();
        Term.WaitQuiet(100, 2000);
        Term.Resize(80, 25);
        ASSERT_TRUE(Term.WaitFor(
            [&] {
                const TPtyProgram::TPos at = Term.Find(" " + c.Title + " ");
                return at.X == before.X && at.Y == before.Y;
            },
            3000))
            << "before:\n"
            << screen << "after:\n"
            << Term.ScreenText();
        Term.WaitQuiet(100, 2000);
        EXPECT_EQ(middle(), screen) << "drawn as it was";
        Term.SendKey(TKey::Esc);
        ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains(" " + c.Title + " "); }, 3000)) << Term.ScreenText();
        Term.WaitQuiet(150, 2000);   // the Esc told from an Alt prefix
    }
}

// At 40x12 the clock and the memory figure have no room beside the menu
// titles and the status items and are not drawn over them; at 80x25 they
// are back.
TEST_F(ShellRun, IndicatorsLeaveTheTitlesAndItemsWholeOnANarrowScreen) {
    Start();
    Term.Resize(40, 12);
    ASSERT_TRUE(Term.WaitForText("F9 Next Chap", 3000)) << Term.ScreenText();
    Term.Pump(1200);   // a clock update or two
    Term.WaitQuiet(100, 2000);
    EXPECT_EQ(Term.Row(0), "  File  Window  Print  Utilities        ") << Term.ScreenText();
    EXPECT_EQ(Term.Row(11), " F1 Help  F8 Prev Chap  F9 Next Chap    ") << Term.ScreenText();
    Term.Resize(80, 25);
    ASSERT_TRUE(Term.WaitFor([&] { return Term.Row(0).size() >= 80 && Term.Row(0)[73] == ':'; }, 3000))
        << Term.ScreenText();
    EXPECT_NE(Term.Row(24).substr(70, 9).find_first_of("0123456789"), std::string::npos) << Term.ScreenText();
}

// QUICK (any case, or --quick) opens the book at once at its bookmark:
// neither the title picture (its page text is "≡") nor the notice is sent.
// Without it both are still shown.
TEST_F(ShellRun, QuickOpensTheBookAtOnceAtItsBookmark) {
    for (const char* word : {"QUICK", "quick", "--quick"}) {
        SCOPED_TRACE(word);
        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start(READER_PATH, {word}, {}, Dir.string())) << t.Error();
        ASSERT_TRUE(t.WaitForText("Title page of the test book", 3000)) << t.ScreenText();
        EXPECT_EQ(t.Output().find("CopyRight Notice"), std::string::npos);
        EXPECT_EQ(t.Output().find("\u2261"), std::string::npos);
        if (std::string(word) == "--quick") {
            t.Send(Key::F(9));
            ASSERT_TRUE(t.WaitForScreen("Chapter one", 3000)) << t.ScreenText();
            t.Send(Key::F(2));   // the bookmark for the next start
            t.WaitQuiet(200, 2000);
        }
        t.Send(Key::Alt('x'));
        EXPECT_TRUE(t.WaitExit(3000).Ok());
    }
    TPtyProgram t(80, 25);
    ASSERT_TRUE(t.Start(READER_PATH, {"Quick"}, {}, Dir.string())) << t.Error();
    ASSERT_TRUE(t.WaitForScreen("Chapter one", 3000)) << "the bookmark restored\n" << t.ScreenText();
    EXPECT_EQ(t.Output().find("CopyRight Notice"), std::string::npos);
    t.Send(Key::Alt('x'));
    EXPECT_TRUE(t.WaitExit(3000).Ok());
    // Without it: the title picture, then the notice.
    ASSERT_TRUE(Term.Start(READER_PATH, {}, {}, Dir.string())) << Term.Error();
    ASSERT_TRUE(Term.WaitForText("\u2261", 3000)) << Term.ScreenText();
    ASSERT_TRUE(Term.WaitForText("CopyRight Notice", 10000)) << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitForScreen("Chapter one", 5000)) << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(3000).Ok());
}

// Keys typed during the title picture's wait are kept: Enter closes the
// notice as soon as it opens and F9 then moves to chapter 1.
TEST_F(ShellRun, KeysTypedDuringTheTitleAreActedOnAfterwards) {
    ASSERT_TRUE(Term.Start(READER_PATH, {}, {}, Dir.string())) << Term.Error();
    Term.Pump(500);
    Term.SendKey(TKey::Enter);
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForText("GLIMWORT.001", 9000)) << Term.ScreenText();
    EXPECT_FALSE(Term.ScreenContains("CopyRight Notice"));
}

// Inside a modal dialog F8, F9 and Alt-X go to the dialog, which ignores them.
TEST_F(ShellRun, ChapterKeysAndExitAreIgnoredInsideADialog) {
    Start();
    Term.Send(Key::F(7));
    ASSERT_TRUE(Term.WaitForText("Select Chapter", 3000)) << Term.ScreenText();
    Term.Send(Key::F(9));
    Term.Send(Key::F(8));
    Term.Send(Key::Alt('x'));
    Term.Pump(500);
    EXPECT_TRUE(Term.Running());
    EXPECT_TRUE(Term.ScreenContains("Select Chapter"));
    EXPECT_FALSE(Term.ScreenContains("GLIMWORT.001"));
    EXPECT_FALSE(Term.ScreenContains("You Can Not"));
    Term.SendKey(TKey::Esc);   // closes it and moves nowhere
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Select Chapter"); }, 3000)) << Term.ScreenText();
    EXPECT_FALSE(Term.ScreenContains("GLIMWORT.001"));
    Term.WaitQuiet(150, 2000);   // the Esc told from an Alt prefix
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(3000).Ok());
}

// A copy of the program whose patch block names another book reads that book.
TEST_F(ShellRun, PatchedCopyReadsAnotherBook) {
    std::string image = ReadFile(READER_PATH);
    const std::string marker = std::string("\x0B") + "READER" + "PATCH";
    std::size_t at = image.find(marker);
    ASSERT_NE(at, std::string::npos);
    const std::string first = "STORYBK.000", mark = "STORYBK.BMK";
    image[at + 178] = static_cast<char>(first.size());
    image.replace(at + 179, 12, first + std::string(12 - first.size(), '\0'));
    image[at + 192] = static_cast<char>(mark.size());
    image.replace(at + 193, 12, mark + std::string(12 - mark.size(), '\0'));
    std::filesystem::path copy = Dir / "storyreader";
    WriteFile(copy, image);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    WriteChapter("STORYBK.000", {"Another book's title page"});
    WriteChapter("STORYBK.001", {"Another book's first chapter"});

    StartIn(Term, {}, false, {}, copy.string());
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitForText("Another book's title page", 5000)) << Term.ScreenText();
    EXPECT_TRUE(Term.ScreenContains("STORYBK.000"));
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForText("Another book's first chapter", 5000)) << Term.ScreenText();
    Term.Send(Key::F(2));
    Term.Pump(300);
    EXPECT_TRUE(std::filesystem::exists(Dir / mark));
    EXPECT_FALSE(std::filesystem::exists(Dir / "GLIMWORT.BMK"));
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(3000).Ok());
}

}   // namespace

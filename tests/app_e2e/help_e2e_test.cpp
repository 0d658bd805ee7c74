// SPDX-License-Identifier: MIT
// Help in a real pseudo-terminal: F1 in the chapter window, in open menus
// and in a dialog; cross-references by keys and by mouse; the help file
// taken away and put back; the help window narrowed; right clicks ignored.
// Each run uses its own copy of the program with READER.HLP beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "platform/tv/help/helpfile.h"
#include "tests/app_e2e/readerfixture.h"

namespace {

class HelpRun : public ReaderRun {
protected:
    void SetUp() override {
        ReaderRun::SetUp();
        std::vector<std::string> lines = {"Title page of the test book"};
        for (int i = 2; i <= 60; ++i) lines.push_back("line " + std::to_string(i));
        WriteChapter("GLIMWORT.000", lines);
        std::filesystem::create_directories(Dir / "bin");
        std::filesystem::copy_file(READER_PATH, Dir / "bin" / "reader");
        std::filesystem::copy_file(READER_HELP_FILE, Dir / "bin" / "READER.HLP");
        StartIn(Term, {}, true, {}, (Dir / "bin" / "reader").string());
    }
    void TearDown() override {
        Term.Send(Key::Alt('x'));
        Term.WaitExit(3000);
        ReaderRun::TearDown();
    }
    // F1, and the help window showing text.
    void ExpectHelpShows(const std::string& text) {
        Term.Send(Key::F(1));
        ASSERT_TRUE(Term.WaitForScreen(text, 5000)) << Term.ScreenText();
        EXPECT_NE(Term.Row(3).find(" Help "), std::string::npos) << Term.ScreenText();
    }
    void CloseHelp() {
        Term.SendKey(TKey::Esc);
        ASSERT_TRUE(Term.WaitFor([&] { return Term.Row(3).find(" Help ") == std::string::npos; }, 5000))
            << Term.ScreenText();
    }
};

TEST_F(HelpRun, F1OpensTheTopicOfWhatHasTheFocus) {
    ExpectHelpShows("Reading the book");   // the chapter window: context 0
    // F1 inside help does nothing: the same single window.
    Term.Send(Key::F(1));
    Term.WaitQuiet(200, 2000);
    EXPECT_TRUE(Term.ScreenContains("Reading the book"));
    CloseHelp();
    EXPECT_TRUE(Term.WaitForScreen("Title page of the test book", 3000)) << Term.ScreenText();

    Term.Send(Key::F(10));
    Term.SendKey(TKey::Right);
    Term.SendKey(TKey::Right);
    Term.SendKey(TKey::Down);
    ASSERT_TRUE(Term.WaitForScreen("Print Chapter", 3000)) << Term.ScreenText();
    ExpectHelpShows("Print Book (F4)");
    CloseHelp();
    EXPECT_TRUE(Term.WaitForScreen("Print Chapter", 3000)) << Term.ScreenText();   // the menu is still open
    Term.SendKey(TKey::Esc);
    Term.SendKey(TKey::Esc);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Print Chapter"); }, 3000)) << Term.ScreenText();
    Term.WaitQuiet(150, 2000);   // the last Esc told from an Alt prefix

    Term.Send(Key::Alt('u'));
    Term.SendKey(TKey::End);
    ASSERT_TRUE(Term.WaitForScreen("Copyright Notice", 3000)) << Term.ScreenText();
    ExpectHelpShows("Shows the notice");
    CloseHelp();
    Term.SendKey(TKey::Esc);
    Term.SendKey(TKey::Esc);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Copyright Notice"); }, 3000)) << Term.ScreenText();
    // A lone Esc is told from an Alt prefix only after a pause: without one
    // the last Esc and F7 would read as Alt-F7.
    Term.WaitQuiet(150, 2000);

    Term.Send(Key::F(7));
    ASSERT_TRUE(Term.WaitForScreen("Enter Chapter", 3000)) << Term.ScreenText();
    ExpectHelpShows("Select a Chapter (F7)");
    CloseHelp();
    EXPECT_TRUE(Term.WaitForScreen("Enter Chapter", 3000)) << Term.ScreenText();
    Term.SendKey(TKey::Esc);
}

TEST_F(HelpRun, F1InTheUtilityDialogsOpensTheirTopics) {
    struct TCase {
        std::string Key, Dialog, Topic;
    } cases[] = {
        {Key::Alt('c'), "Colors", "Screen Colors (Alt-C)"},
        {Key::Alt('m'), "Mouse options", "Mouse Setting (Alt-M)"},
        {Key::F(7, kmCtrl), "Change Directory", "Change Drive/Dir (Ctrl-F7)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Dialog);
        Term.Send(c.Key);
        ASSERT_TRUE(Term.WaitForScreen(c.Dialog, 5000)) << Term.ScreenText();
        ExpectHelpShows(c.Topic);
        CloseHelp();
        ASSERT_TRUE(Term.WaitForScreen(c.Dialog, 3000)) << Term.ScreenText();
        if (c.Dialog == "Change Directory") {
            // Its Help button asks for the same topic (the first "Help"
            // from the top is the button's; the status line's is last).
            TPtyProgram::TPos button = Term.Find("Help");
            ASSERT_TRUE(button.Y > 0 && button.Y < 24) << Term.ScreenText();
            Term.Send(MouseClick(button.X + 1, button.Y));
            ASSERT_TRUE(Term.WaitForScreen(c.Topic, 5000)) << Term.ScreenText();
            CloseHelp();
            ASSERT_TRUE(Term.WaitForScreen(c.Dialog, 3000)) << Term.ScreenText();
        }
        Term.SendKey(TKey::Esc);
        ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains(c.Dialog); }, 3000)) << Term.ScreenText();
    }
}

TEST_F(HelpRun, CrossReferencesByTabEnterAndDoubleClickAndBackByAltF1) {
    ExpectHelpShows("Reading the book");
    // The first reference is selected; Tab moves to the second (and
    // scrolls it into view), Enter follows it, Alt-F1 comes back to the
    // place left.
    Term.SendKey(TKey::Tab);
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitForScreen("Select a Chapter (F7)", 3000)) << Term.ScreenText();
    Term.Send(Key::F(1, kmAlt));
    ASSERT_TRUE(Term.WaitForScreen("See also Select a Chapter", 3000)) << Term.ScreenText();
    for (int i = 0; i < 40; ++i) Term.SendKey(TKey::Up);
    ASSERT_TRUE(Term.WaitForScreen("Reading the book", 3000)) << Term.ScreenText();

    // Down to the last paragraph and double click "index".
    for (int i = 0; i < 60; ++i) Term.SendKey(TKey::Down);
    ASSERT_TRUE(Term.WaitForScreen("index.", 3000)) << Term.ScreenText();
    TPtyProgram::TPos at = Term.Find("index.");
    Term.Send(MouseClick(at.X + 1, at.Y) + MouseClick(at.X + 1, at.Y));
    ASSERT_TRUE(Term.WaitForScreen("Help index", 3000)) << Term.ScreenText();
    Term.Send(Key::F(1, kmAlt));
    ASSERT_TRUE(Term.WaitForScreen("and the index.", 3000)) << Term.ScreenText();
    CloseHelp();
}

// The help window's text rows as the terminal shows them.
class HelpWalk {
public:
    explicit HelpWalk(TPtyProgram& term) : Term(term), File(new TDosStream(READER_HELP_FILE, stOpenRead)) {}

    // The first line of a context's topic, as the window lays it out.
    std::string Heading(uint16_t context) {
        auto topic = File.GetTopic(context);
        topic->SetWidth(Width);
        std::string line(topic->GetLine(0));
        return line + std::string(Width - line.size(), ' ');
    }
    std::string Row(int y) const {
        const TPtyProgram::TPos corner = Term.Find("\u2554\u2550[");
        std::string text;
        for (int x = 1; x <= Width; ++x) text += Term.Cell(corner.X + x, corner.Y + 1 + y).Text;
        return text;
    }
    std::string Rows() const {
        std::string text;
        for (int y = 0; y < 16; ++y) text += Row(y) + "\n";
        return text;
    }
    // Follows every reference of the topic shown, in turn, and goes back
    // after each; a topic not yet walked is walked on the way.
    void Walk(uint16_t context) {
        Walked.insert(context);
        auto topic = File.GetTopic(context);
        for (std::size_t i = 0; i < topic->CrossRefs().size(); ++i) {
            const uint16_t target = topic->CrossRefs()[i].Ref;
            SCOPED_TRACE("reference " + std::to_string(i) + " of topic " + std::to_string(context) + " to " +
                         std::to_string(target));
            if (i > 0) Term.SendKey(TKey::Tab);
            Term.WaitQuiet(30, 2000);
            const std::string left = Rows();
            Term.SendKey(TKey::Enter);
            const std::string heading = Heading(target);
            ASSERT_TRUE(Term.WaitFor([&] { return Row(0) == heading; }, 3000))
                << "wanted \"" << heading << "\" on the first row:\n"
                << Term.ScreenText();
            ++Followed;
            if (!Walked.count(target)) Walk(target);
            Term.Send(Key::F(1, kmAlt));
            ASSERT_TRUE(Term.WaitFor([&] { return Rows() == left; }, 3000)) << "not back at the place left:\n"
                                                                            << left << "---\n"
                                                                            << Term.ScreenText();
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    static constexpr int Width = 48;
    TPtyProgram& Term;
    THelpFile File;
    std::set<uint16_t> Walked;
    int Followed = 0;
};

TEST_F(HelpRun, EveryCrossReferenceOpensItsTargetAtItsHeadingAndAltF1ReturnsToThePlaceLeft) {
    ExpectHelpShows("Reading the book");
    HelpWalk walk(Term);
    ASSERT_EQ(walk.Row(0), walk.Heading(0)) << Term.ScreenText();
    walk.Walk(0);
    // Every topic of the index was reached and walked.
    auto index = walk.File.GetTopic(99);
    for (const THelpCrossRef& r : index->CrossRefs()) EXPECT_TRUE(walk.Walked.count(r.Ref)) << r.Ref;
    EXPECT_GT(walk.Followed, 60);
    CloseHelp();
}

TEST_F(HelpRun, AMissingHelpFileIsReportedAndHelpComesBackWithIt) {
    std::filesystem::rename(Dir / "bin" / "READER.HLP", Dir / "bin" / "KEPT");
    Term.Send(Key::F(1));
    ASSERT_TRUE(Term.WaitForScreen("Could not open help file.", 5000)) << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Could not open"); }, 3000)) << Term.ScreenText();
    std::filesystem::rename(Dir / "bin" / "KEPT", Dir / "bin" / "READER.HLP");
    ExpectHelpShows("Reading the book");
    CloseHelp();
}

TEST_F(HelpRun, NarrowedToFortyColumnsTheTextWrapsAgain) {
    ExpectHelpShows("Reading the book");
    const std::string wide = "The chapter window shows one chapter of the";
    ASSERT_TRUE(Term.ScreenContains(wide)) << Term.ScreenText();
    // Ctrl-F5, ten columns narrower with Shift-Left, Enter: 40 columns.
    Term.Send(Key::F(5, kmCtrl));
    for (int i = 0; i < 10; ++i) Term.SendKey(TKey::Left, kmShift);
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains(wide); }, 3000)) << Term.ScreenText();
    Term.WaitQuiet(100, 2000);
    int row = Term.FindRow("The chapter window shows one chapter");
    ASSERT_GE(row, 0) << Term.ScreenText();
    EXPECT_NE(Term.Row(row + 1).find("of the book."), std::string::npos) << Term.ScreenText();
    // The frame's right edge stands 40 columns from its left.
    TPtyProgram::TPos corner = Term.Find("\u2554\u2550[");
    EXPECT_EQ(Term.Cell(corner.X + 39, corner.Y).Char, 0x2557u) << Term.ScreenText();
    CloseHelp();
}

TEST_F(HelpRun, RightClicksOnAMenuAButtonOrTheScrollBarDoNothing) {
    Term.Send(MouseClick(3, 0, 2));   // "File" on the menu bar
    Term.WaitQuiet(200, 2000);
    EXPECT_FALSE(Term.ScreenContains("Select a Chapter")) << Term.ScreenText();
    // The down arrow of the chapter window's scroll bar.
    Term.Send(MouseClick(79, 22, 2));
    Term.WaitQuiet(200, 2000);
    EXPECT_TRUE(Term.ScreenContains("Title page of the test book")) << Term.ScreenText();
    Term.Send(MouseClick(79, 22, 0));   // the left button scrolls
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Title page of the test book"); }, 3000))
        << Term.ScreenText();

    Term.Send(Key::F(7));
    ASSERT_TRUE(Term.WaitForScreen("Enter Chapter", 3000)) << Term.ScreenText();
    TPtyProgram::TPos ok = Term.Find("Ok");
    ASSERT_GE(ok.X, 0);
    Term.Send(MouseClick(ok.X, ok.Y, 2));
    Term.WaitQuiet(200, 2000);
    EXPECT_TRUE(Term.ScreenContains("Enter Chapter")) << Term.ScreenText();
    Term.Send(MouseClick(ok.X, ok.Y, 0));
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Enter Chapter"); }, 3000)) << Term.ScreenText();
}

}   // namespace

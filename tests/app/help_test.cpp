// SPDX-License-Identifier: MIT
// Help on F1 in the application's loop on a headless screen: the help
// context of the focused view (the chapter window's 0, the highlighted menu
// item, a dialog), F1 inside help, a help file that is missing, found on
// the PATH or put back, the pointer while help is open, and the filter that
// drops every press but the left button's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include "app/commands.h"
#include "app/helpname.h"
#include "app/helprequest.h"
#include "app/readerapp.h"
#include "book/patchblock.h"
#include "platform/tv/windows/dialog.h"
#include "platform/tv/system/eventqueue.h"
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"
#include "tests/tv/widgets.h"
#include "tools/helpc/helpcompiler.h"
#include "tests/harness/savedstate.h"

namespace {

// Keeps the reader's own commands from running (no book here).
class THelpApp : public TReaderApp {
public:
    using TReaderApp::TReaderApp;
    bool EventPending() const { return Pending.What != evNothing; }
    void HandleEvent(TEvent& event) override {
        if (event.What == evCommand && event.Command >= cmStartUp && event.Command <= cmChangeDir) {
            ClearEvent(event);
            return;
        }
        TReaderApp::HandleEvent(event);
    }
    [[noreturn]] void Hangup(int) override {
        std::fprintf(stderr, "the test's input script ran out inside a loop\n");
        std::_Exit(3);
    }
};

const char* const helpSource =
    ".topic Chapter=0\nTopic of the chapter window.\n"
    ".topic PrintBook=5\nTopic of Print Book.\n"
    ".topic Notice=10\nTopic of the notice.\n"
    ".topic Select=15\nTopic of Select a Chapter.\n";

// The widget tests' platform (probe driver, fake clock, commands kept),
// with the reader's application in place of theirs.
class HelpRequestTest : public WidgetTest {
protected:
    void SetUp() override {
        Dir = MakeScratchDir("helpapp.");
        ASSERT_FALSE(Dir.empty());
        std::string bytes;
        THelpCompileError error;
        ASSERT_TRUE(CompileHelp(helpSource, bytes, error));
        WriteFile(Dir / "READER.HLP", bytes);
        Saved.Keep(HelpFilePath).Keep(PatchBlock).Keep(MouseReverse);
        HelpFilePath = (Dir / "READER.HLP").string();
        Start();
        WidgetTest::App.reset();
        const char* argv[] = {"reader"};
        App = std::make_unique<THelpApp>(1, argv);
        Pump();   // the start-up command
    }
    void TearDown() override {
        App.reset();
        WidgetTest::TearDown();
        std::filesystem::remove_all(Dir);
    }
    void Pump() {
        while (Driver.Pending() > 0 || App->EventPending()) {
            TEvent e;
            App->GetEvent(e);
            if (e.What != evNothing) App->HandleEvent(e);
        }
    }
    // Presses F1 and, while help is open, checks its first line; Esc closes it.
    void ExpectHelp(const std::string& firstLine) {
        Driver.PushKey(kbF1);
        Driver.PushProbe([firstLine] {
            EXPECT_NE(ScreenRow(3).find("Help"), std::string::npos) << ScreenRow(3);
            EXPECT_EQ(ScreenText(16, 4, static_cast<int>(firstLine.size())), firstLine);
        });
        Driver.PushKey(kbEsc);
    }

    std::filesystem::path Dir;
    TSavedState Saved;
    std::unique_ptr<THelpApp> App;
};

TEST_F(HelpRequestTest, F1OpensTheFocusedViewsTopic) {
    ExpectHelp("Topic of the chapter window.");   // nothing focused: context 0
    Pump();
    EXPECT_EQ(ScreenRow(3).find("Help"), std::string::npos);   // closed again

    // The highlighted item of the open Print menu, then Copyright Notice.
    Driver.PushKey(kbAltP);
    ExpectHelp("Topic of Print Book.");
    Driver.PushKey(kbEsc);
    Driver.PushKey(kbAltU);
    Driver.PushKey(kbEnd);
    ExpectHelp("Topic of the notice.");
    Driver.PushKey(kbEsc);
    Pump();
    EXPECT_FALSE(HelpActive);
}

TEST_F(HelpRequestTest, ADialogsOwnContextAndNoTopic) {
    for (uint16_t context : {uint16_t(15), uint16_t(21)}) {
        auto* dialog = new TDialog(TRect(0, 0, 30, 8), "Some dialog");
        dialog->HelpCtx = context;
        ExpectHelp(context == 15 ? "Topic of Select a Chapter." : " No help available in this context.");
        Driver.PushKey(kbEsc);   // the dialog
        DeskTop->ExecView(dialog);
        delete dialog;
    }
}

TEST_F(HelpRequestTest, F1InsideHelpDoesNothingAndThePointerIsHiddenMeanwhile) {
    const int hidden = MouseHideCount();
    Driver.PushKey(kbF1);
    Driver.PushProbe([&] { EXPECT_EQ(MouseHideCount(), hidden + 1); });
    Driver.PushKey(kbF1);
    Driver.PushProbe([&] {
        EXPECT_TRUE(HelpActive);
        EXPECT_EQ(MouseHideCount(), hidden + 1);   // no second window
    });
    Driver.PushKey(kbEsc);
    Pump();
    EXPECT_EQ(ScreenRow(3).find("Help"), std::string::npos);   // one Esc closed all of help
    EXPECT_EQ(MouseHideCount(), hidden);

    MouseEnabled = 0;   // NOMOUSE: hidden after help too
    Driver.PushKey(kbF1);
    Driver.PushKey(kbEsc);
    Pump();
    EXPECT_EQ(MouseHideCount(), hidden + 1);
    ShowMouse();
}

TEST_F(HelpRequestTest, AMissingFileIsReportedAndAFileBackWorksAgain) {
    std::filesystem::rename(Dir / "READER.HLP", Dir / "KEPT");
    Driver.PushKey(kbF1);
    Driver.PushProbe([] {
        bool found = false;
        for (int y = 0; y < 25; ++y) found |= ScreenRow(y).find("Could not open help file.") != std::string::npos;
        EXPECT_TRUE(found);
    });
    Driver.PushKey(kbEnter);
    Pump();
    EXPECT_FALSE(HelpActive);
    std::filesystem::rename(Dir / "KEPT", Dir / "READER.HLP");
    ExpectHelp("Topic of the chapter window.");
    Pump();
}

TEST_F(HelpRequestTest, TheHelpWindowStaysOnAScreenThatShrinksUnderIt) {
    Driver.PushKey(kbF1);
    Driver.PushResize(40, 12);
    Driver.PushProbe([] {
        // The frame's corners on the smaller screen, the text wrapped inside.
        int top = -1;
        for (int y = 0; y < 12 && top < 0; ++y)
            if (ScreenRow(y).find(" Help ") != std::string::npos) top = y;
        ASSERT_GE(top, 0);
        std::string row = ScreenRow(top);
        EXPECT_NE(row.find('\xC9'), std::string::npos) << row;
        EXPECT_NE(row.find('\xBB'), std::string::npos) << row;
        bool text = false;
        for (int y = top; y < 12; ++y) text |= ScreenRow(y).find("Topic of the") != std::string::npos;
        EXPECT_TRUE(text);
    });
    Driver.PushKey(kbEsc);
    Pump();
    EXPECT_FALSE(HelpActive);
}

TEST_F(HelpRequestTest, LocateHelpFileTriesTheNameThenEachPathDirectory) {
    const char* saved = getenv("PATH");
    const std::string savedPath = saved ? saved : "";
    std::filesystem::create_directories(Dir / "a" / "READER.HLP");   // a directory: does not count
    std::filesystem::create_directories(Dir / "b");
    std::filesystem::copy_file(Dir / "READER.HLP", Dir / "b" / "READER.HLP");
    struct TCase {
        std::string Name, Path, Found;
    } cases[] = {
        {(Dir / "READER.HLP").string(), "", (Dir / "READER.HLP").string()},
        {"READER.HLP", (Dir / "a").string() + "::" + (Dir / "b/").string(), (Dir / "b/READER.HLP").string()},
        {"READER.HLP", (Dir / "a").string(), ""},
        {"", (Dir / "b").string(), ""},
        // The name follows the program's path; along PATH its last part is looked for.
        {(Dir / "bin/READER.HLP").string(), (Dir / "a").string() + ":" + (Dir / "b").string(),
         (Dir / "b/READER.HLP").string()},
        {(Dir / "bin/READER.HLP").string(), "/", ""},
    };
    Saved.AtEnd([savedPath] { setenv("PATH", savedPath.c_str(), 1); });
    for (const TCase& c : cases) {
        HelpFilePath = c.Name;
        setenv("PATH", c.Path.c_str(), 1);
        EXPECT_EQ(LocateHelpFile(), c.Found) << c.Name << " on " << c.Path;
    }
}

TEST(InstalledHelpFile, LiesInTheShareFolderBesideTheProgramsFolder) {
    const struct {
        const char* Program;
        const char* Help;
    } cases[] = {
        {"/usr/bin/reader", "/usr/share/quirestack-reader/READER.HLP"},
        {"/opt/qr/bin/lamp", "/opt/qr/share/quirestack-reader/READER.HLP"},   // a copy under another name
        {"/bin/reader", "/share/quirestack-reader/READER.HLP"},
        {"/reader", ""},   // no folder above the program's
        {"reader", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InstalledHelpFile(c.Program), c.Help) << c.Program;
}

TEST_F(HelpRequestTest, OnlyTheLeftButtonsPressesPass) {
    struct TCase {
        bool Reverse;
        TRawInput::TKind Kind;
        uint8_t Raw;   // the buttons the terminal reports
        bool Passes;
    } cases[] = {
        {false, TRawInput::MouseDown, mbLeftButton, true},
        {false, TRawInput::MouseDown, mbRightButton, false},
        {false, TRawInput::MouseDown, mbLeftButton | mbRightButton, false},
        {false, TRawInput::MouseMove, mbRightButton, true},
        {false, TRawInput::MouseUp, 0, true},
        {true, TRawInput::MouseDown, mbRightButton, true},
        {true, TRawInput::MouseDown, mbLeftButton, false},
    };
    for (const TCase& c : cases) {
        MouseReverse = c.Reverse;
        Driver.PushMouse(c.Kind, 40, 12, c.Raw);
        TEvent e;
        App->GetEvent(e);
        EXPECT_EQ(e.What != evNothing, c.Passes) << int(c.Kind) << " " << int(c.Raw) << " " << c.Reverse;
        Driver.PushMouse(TRawInput::MouseUp, 40, 12, 0);
        App->GetEvent(e);
    }
}

}   // namespace

// SPDX-License-Identifier: MIT
// The framework demo driven end to end in a real pseudo-terminal: menus,
// the dialog's controls, message boxes, resizes, bad input and the exit.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/harness/ptyprogram.h"

namespace {

const int kWait = 5000;

class Demo : public testing::Test {
protected:
    TPtyProgram P{80, 25};

    void SetUp() override {
        ASSERT_TRUE(P.Start(TVDEMO_PATH, {})) << P.Error();
        ASSERT_TRUE(P.WaitFor([&] { return Ready(); }, kWait)) << P.ScreenText();
    }

    void TearDown() override {
        if (P.Running()) {
            P.Send(Key::Alt('x'));
            P.WaitExit(3000);
        }
    }

    // The menu bar on the top row and the status line on the bottom one.
    bool Ready() const {
        return P.Row(0).find("File") != std::string::npos && P.Row(0).find("Window") != std::string::npos &&
               P.Row(P.Rows() - 1).find("F10 Menu") != std::string::npos;
    }

    // The screen is read only once the program has finished drawing it.
    bool Shows(std::string_view text) { return P.WaitForScreen(text, kWait); }
    bool Gone(std::string_view text) {
        return P.WaitFor([&] { return !P.ScreenContains(text); }, kWait) && P.WaitQuiet(40, kWait) &&
               !P.ScreenContains(text);
    }

    // Opens the dialog through the File menu's hot letter.
    void OpenDialog() {
        P.Send(Key::Alt('f'));
        ASSERT_TRUE(Shows("Dialog")) << P.ScreenText();
        P.Send("d");
        ASSERT_TRUE(Shows("Every control")) << P.ScreenText();
    }

    // A message box shows text; Enter (its default OK) takes it away.
    void ExpectMessage(std::string_view text) {
        ASSERT_TRUE(Shows(text)) << P.ScreenText();
        P.SendKey(TKey::Enter);
        ASSERT_TRUE(Gone(text)) << P.ScreenText();
    }

    void Click(std::string_view text) {
        TPtyProgram::TPos at = P.Find(text);
        ASSERT_GE(at.X, 0) << "no \"" << text << "\" on\n" << P.ScreenText();
        P.Send(MouseClick(at.X, at.Y));
    }
};

TEST_F(Demo, StartsWithBarsInTheirColoursAndEndsCleanlyOnAltX) {
    // Menu bar and status line: black on light grey, the whole width.
    for (int x : {0, 40, 79}) {
        EXPECT_EQ(P.Cell(x, 0).PcAttr(), 0x70) << "menu bar at " << x;
        EXPECT_EQ(P.Cell(x, 24).PcAttr(), 0x70) << "status line at " << x;
    }
    // The hot letters stand out in red.
    EXPECT_EQ(P.Cell(P.Find("Alt-X").X, 24).PcAttr(), 0x74);
    EXPECT_TRUE(P.ModeOn(1002) || P.ModeOn(1000)) << "mouse reporting was not asked for";
    EXPECT_TRUE(P.ModeOn(1006));

    P.Send(Key::Alt('x'));
    TPtyExit e = P.WaitExit(kWait);
    EXPECT_TRUE(e.Ok()) << e.Describe();
    EXPECT_TRUE(P.TerminalRestored()) << P.ModesLeftOn();
}

TEST_F(Demo, ExitFromTheMenuAndFromTheStatusLine) {
    // F10, then down the File menu to its last item.
    P.Send(Key::F(10));
    P.SendKey(TKey::Enter);
    ASSERT_TRUE(Shows("Open window")) << P.ScreenText();
    P.SendKey(TKey::Up);   // wraps to Exit
    P.SendKey(TKey::Enter);
    TPtyExit e = P.WaitExit(kWait);
    EXPECT_TRUE(e.Ok()) << e.Describe() << "\n" << P.ScreenText();
    EXPECT_TRUE(P.TerminalRestored()) << P.ModesLeftOn();

    TPtyProgram q(80, 25);
    ASSERT_TRUE(q.Start(TVDEMO_PATH, {}));
    ASSERT_TRUE(q.WaitForText("Alt-X Exit", kWait));
    TPtyProgram::TPos at = q.Find("Alt-X Exit");
    q.Send(MouseClick(at.X + 2, at.Y));
    EXPECT_TRUE(q.WaitExit(kWait).Ok()) << q.ScreenText();
    EXPECT_TRUE(q.TerminalRestored()) << q.ModesLeftOn();
}

TEST_F(Demo, MenusRunCommandsByKeyboard) {
    // F10 highlights the bar, Right moves to Window, Left back, Enter opens File.
    P.Send(Key::F(10));
    P.SendKey(TKey::Right);
    P.SendKey(TKey::Left);
    P.SendKey(TKey::Enter);
    ASSERT_TRUE(Shows("Message")) << P.ScreenText();
    P.SendKey(TKey::Down);   // Dialog
    P.SendKey(TKey::Down);   // Message
    P.SendKey(TKey::Enter);
    ExpectMessage("Hello from the framework demo.");

    // Alt-letter opens a menu, the item's hot letter runs it.
    P.Send(Key::Alt('f'));
    ASSERT_TRUE(Shows("Open window")) << P.ScreenText();
    P.Send("o");
    ASSERT_TRUE(Shows("Line 1 of 200")) << P.ScreenText();

    // Esc closes a menu without running anything.
    P.Send(Key::Alt('w'));
    ASSERT_TRUE(Shows("Zoom")) << P.ScreenText();
    P.SendKey(TKey::Esc);
    ASSERT_TRUE(Gone("Zoom")) << P.ScreenText();
    EXPECT_TRUE(P.ScreenContains("Line 1 of 200"));
}

TEST_F(Demo, MenusRunCommandsByMouse) {
    Click("File");
    ASSERT_TRUE(Shows("Message")) << P.ScreenText();
    Click("Message");
    ASSERT_TRUE(Shows("Hello from the framework demo.")) << P.ScreenText();
    Click("OK");
    ASSERT_TRUE(Gone("Hello from the framework demo.")) << P.ScreenText();

    Click("File");
    ASSERT_TRUE(Shows("Open window")) << P.ScreenText();
    Click("Open window");
    ASSERT_TRUE(Shows("Line 1 of 200")) << P.ScreenText();

    // A click outside an open menu closes it.
    Click("Window");
    ASSERT_TRUE(Shows("Zoom")) << P.ScreenText();
    P.Send(MouseClick(70, 20));
    ASSERT_TRUE(Gone("Zoom")) << P.ScreenText();
}

TEST_F(Demo, WindowScrollsByKeysAndWheelAndZooms) {
    P.Send(Key::Alt('f'));
    ASSERT_TRUE(Shows("Open window"));
    P.Send("o");
    ASSERT_TRUE(Shows("Line 1 of 200")) << P.ScreenText();
    P.SendKey(TKey::PgDn);
    ASSERT_TRUE(Gone("Line 1 of 200")) << P.ScreenText();
    for (int i = 0; i < 20; ++i) P.SendKey(TKey::PgDn);
    ASSERT_TRUE(Shows("Line 200 of 200")) << P.ScreenText();
    for (int i = 0; i < 20; ++i) P.SendKey(TKey::PgUp);
    ASSERT_TRUE(Shows("Line 1 of 200")) << P.ScreenText();
    P.SendKey(TKey::Down);
    ASSERT_TRUE(Gone("Line 1 of 200")) << P.ScreenText();
    P.SendKey(TKey::Up);
    ASSERT_TRUE(Shows("Line 1 of 200")) << P.ScreenText();

    // The wheel over the text scrolls it.
    TPtyProgram::TPos at = P.Find("Line 1 of 200");
    P.Send(WheelDown(at.X, at.Y));
    ASSERT_TRUE(Gone("Line 1 of 200")) << P.ScreenText();
    P.Send(WheelUp(at.X, at.Y + 1));
    ASSERT_TRUE(Shows("Line 1 of 200")) << P.ScreenText();

    // F3 zooms the window to the whole desktop: its frame reaches row 1.
    P.Send(Key::F(3));
    ASSERT_TRUE(P.WaitFor([&] { return P.FindRow("Line 1 of 200") == 2; }, kWait)) << P.ScreenText();
}

TEST_F(Demo, WindowsTakeTurnsAndMoveByTheirTitleBar) {
    P.Send(Key::Alt('f'));
    P.Send("o");
    ASSERT_TRUE(Shows("Line 1 of 200"));
    P.Send(Key::Alt('f'));
    P.Send("o");
    // The second window lies over the first, a row lower: its top line too.
    ASSERT_TRUE(P.WaitFor([&] { return P.FindRow("Line 1 of 200") == 3; }, kWait)) << P.ScreenText();
    P.Send(Key::F(6));
    ASSERT_TRUE(P.WaitFor([&] { return P.FindRow("Line 1 of 200") == 2; }, kWait)) << P.ScreenText();

    // Drag the top window by its title three columns right and five rows
    // down; only the active window shows the close icon.
    TPtyProgram::TPos icon = P.Find("[\xe2\x96\xa0]");
    TPtyProgram::TPos title = P.Find("Numbered lines");
    ASSERT_EQ(icon.Y, 1) << P.ScreenText();
    ASSERT_EQ(title.Y, 1) << P.ScreenText();
    P.Send(MouseDown(title.X, title.Y));
    P.Send(MouseDrag(title.X + 1, title.Y + 2));
    P.Send(MouseDrag(title.X + 3, title.Y + 5));
    P.Send(MouseUp(title.X + 3, title.Y + 5));
    ASSERT_TRUE(P.WaitFor([&] { return P.Find("[\xe2\x96\xa0]").Y == 6; }, kWait)) << P.ScreenText();
    EXPECT_EQ(P.Find("[\xe2\x96\xa0]").X, icon.X + 3);
    EXPECT_EQ(P.FindRow("Line 1 of 200"), 3) << "the other window shows again where the top one was";
}

TEST_F(Demo, DialogControlsTakeKeyboardInputAndEnterPressesOK) {
    OpenDialog();
    P.Send("hello");
    ASSERT_TRUE(Shows("hello")) << P.ScreenText();
    P.SendKey(TKey::Backspace);
    P.Send("p");
    ASSERT_TRUE(Shows("hellp")) << P.ScreenText();
    P.SendKey(TKey::Tab);   // to the check boxes
    P.Send(" ");
    ASSERT_TRUE(Shows("[X] Bold")) << P.ScreenText();
    P.SendKey(TKey::Down);
    P.Send(" ");
    ASSERT_TRUE(Shows("[X] Italic")) << P.ScreenText();
    P.SendKey(TKey::Up);
    P.Send(" ");
    ASSERT_TRUE(Shows("[ ] Bold")) << P.ScreenText();
    P.SendKey(TKey::Enter);
    ExpectMessage("OK: hellp 2");
}

TEST_F(Demo, DialogControlsTakeTheMouse) {
    OpenDialog();
    Click("Italic");
    ASSERT_TRUE(Shows("[X] Italic")) << P.ScreenText();
    Click("Bold");
    ASSERT_TRUE(Shows("[X] Bold")) << P.ScreenText();
    Click("Italic");
    ASSERT_TRUE(Shows("[ ] Italic")) << P.ScreenText();
    Click("OK");
    ExpectMessage("OK:  1");
}

TEST_F(Demo, EscCancelsTheDialogAndCancelButtonToo) {
    OpenDialog();
    P.Send("typed");
    ASSERT_TRUE(Shows("typed"));
    P.SendKey(TKey::Esc);
    ExpectMessage("Cancelled");

    OpenDialog();
    Click("Cancel");
    ExpectMessage("Cancelled");
}

TEST_F(Demo, LabelHotKeyFocusesItsControl) {
    OpenDialog();
    P.SendKey(TKey::Tab);
    P.SendKey(TKey::Tab);   // away from the input line
    P.Send(Key::Alt('n'));   // the "~N~ame" label
    P.Send("abc");
    ASSERT_TRUE(Shows("abc")) << P.ScreenText();
    P.SendKey(TKey::Enter);
    ExpectMessage("OK: abc 0");
}

TEST_F(Demo, ResizeRelaysTheScreen) {
    P.Resize(100, 30);
    ASSERT_TRUE(P.WaitFor([&] { return P.Row(29).find("F10 Menu") != std::string::npos; }, kWait)) << P.ScreenText();
    EXPECT_EQ(P.Cell(99, 0).PcAttr(), 0x70) << "menu bar not full width";
    EXPECT_EQ(P.Cell(99, 29).PcAttr(), 0x70) << "status line not full width";

    P.Resize(60, 12);
    ASSERT_TRUE(P.WaitFor([&] { return P.Row(11).find("F10 Menu") != std::string::npos; }, kWait)) << P.ScreenText();
    P.Send(Key::Alt('f'));
    EXPECT_TRUE(Shows("Open window")) << P.ScreenText();
    P.SendKey(TKey::Esc);
    EXPECT_TRUE(Gone("Open window"));
}

TEST_F(Demo, TinyTerminalAndBackDoesNotCrash) {
    // With a window and a menu open, so that every view meets the small size.
    P.Send(Key::Alt('f'));
    P.Send("o");
    ASSERT_TRUE(Shows("Line 1 of 200"));
    P.Send(Key::Alt('f'));
    ASSERT_TRUE(Shows("Open window"));
    for (auto [c, r] : {std::pair{1, 1}, {2, 1}, {1, 3}, {5, 2}}) {
        P.Resize(c, r);
        P.Pump(150);
        ASSERT_TRUE(P.Running()) << "ended at " << c << "x" << r;
    }
    P.Resize(80, 25);
    P.SendKey(TKey::Esc);
    ASSERT_TRUE(P.WaitFor([&] { return Ready(); }, kWait)) << P.ScreenText();
    P.Send(Key::Alt('f'));
    EXPECT_TRUE(Shows("Open window")) << P.ScreenText();
}

struct BadInput {
    const char* name;
    std::string bytes;
    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }
};

class DemoBadInput : public Demo, public testing::WithParamInterface<BadInput> {};

TEST_P(DemoBadInput, ProgramStillAnswersAKey) {
    P.Send(GetParam().bytes);
    P.Pump(150);   // past the escape delay, so the next key stands alone
    ASSERT_TRUE(P.Running()) << GetParam().name;
    P.SendKey(TKey::Esc);   // closes whatever the bytes may have opened
    P.Pump(150);
    P.Send(Key::Alt('f'));
    EXPECT_TRUE(Shows("Open window")) << GetParam().name << "\n" << P.ScreenText();
    P.SendKey(TKey::Esc);
    EXPECT_TRUE(Gone("Open window")) << GetParam().name;
    EXPECT_TRUE(Ready()) << P.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoBadInput,
    testing::Values(BadInput{"UnknownCsi", "\x1b[99;99;99X"}, BadInput{"UnknownSs3", "\x1bOz"},
                    BadInput{"CutCsi", "\x1b["}, BadInput{"CutSgrMouse", "\x1b[<0;5"},
                    BadInput{"ManyParameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22~"},
                    BadInput{"HugeParameter", "\x1b[99999999999999999999~"},
                    BadInput{"BrokenUtf8", "\xff\xfe\xc3(\xe2\x82"}, BadInput{"CutUtf8", "\xe2\x94"},
                    BadInput{"MouseOutsideTheScreen", MouseClick(500, 500) + MouseDrag(300, 2) + WheelDown(999, 999)},
                    BadInput{"MouseAtZero", "\x1b[<0;0;0M\x1b[<0;0;0m"},
                    BadInput{"UnknownMouseButton", "\x1b[<77;3;3M\x1b[<77;3;3m"},
                    BadInput{"OldStyleMouse", "\x1b[M !!\x1b[M#!!"},
                    BadInput{"ControlBytes", std::string("\x01\x02\x00\x1c\x1f", 5)},
                    BadInput{"LongGarbage", std::string(4000, '\x1b') + std::string(4000, '[')}),
    [](const testing::TestParamInfo<BadInput>& i) { return std::string(i.param.name); });

TEST_F(Demo, EndOfTheTerminalEndsTheProgram) {
    P.CloseTerminal();
    TPtyExit e = P.WaitExit(kWait);
    EXPECT_FALSE(e.TimedOut) << "still running after its terminal went away";
    EXPECT_TRUE(e.Exited) << e.Describe();
}

TEST_F(Demo, TermSignalRestoresTheTerminal) {
    P.Send(Key::Alt('f'));
    ASSERT_TRUE(Shows("Open window"));
    kill(P.Pid(), SIGTERM);
    TPtyExit e = P.WaitExit(kWait);
    EXPECT_TRUE(e.Exited) << e.Describe();
    EXPECT_EQ(e.Code, 128 + SIGTERM);
    EXPECT_TRUE(P.TerminalRestored()) << P.ModesLeftOn();
}

class DemoFill : public testing::Test {
protected:
    // Named for this process: another run of the suite may share /tmp.
    std::string Path = testing::TempDir() + "demo_fill." + std::to_string(getpid()) + ".txt";
    void TearDown() override { std::remove(Path.c_str()); }
};

TEST_F(DemoFill, ShowsTheFileInADesktopFillingWindow) {
    {
        std::ofstream out(Path);
        for (int i = 1; i <= 300; ++i) out << "Text line " << i << "\n";
        ASSERT_TRUE(out.flush()) << Path;
    }
    TPtyProgram p(80, 25);
    ASSERT_TRUE(p.Start(TVDEMO_PATH, {"--fill", Path}));
    // 21 rows of text between the frame's edges, from the top line.
    ASSERT_TRUE(p.WaitForText("Text line 21 ", kWait)) << p.ScreenText();
    EXPECT_EQ(p.FindRow("Text line 1 "), 2);   // under the menu bar and the window's frame
    EXPECT_EQ(p.FindRow("Text line 21 "), 22);
    EXPECT_FALSE(p.ScreenContains("Text line 22 "));
    p.SendKey(TKey::PgDn);
    EXPECT_TRUE(p.WaitFor([&] { return !p.ScreenContains("Text line 1 "); }, kWait)) << p.ScreenText();
    p.Send(Key::Alt('x'));
    EXPECT_TRUE(p.WaitExit(kWait).Ok());
}

TEST_F(DemoFill, MissingFileIsAClearErrorNotACrash) {
    TPtyProgram p(80, 25);
    ASSERT_TRUE(p.Start(TVDEMO_PATH, {"--fill", "/nonexistent/text.txt"}));
    TPtyExit e = p.WaitExit(kWait);
    EXPECT_TRUE(e.Exited) << e.Describe();
    EXPECT_EQ(e.Code, 1);
    EXPECT_TRUE(p.ScreenContains("/nonexistent/text.txt")) << p.ScreenText();
    EXPECT_TRUE(p.TerminalRestored()) << p.ModesLeftOn();
}

}   // namespace

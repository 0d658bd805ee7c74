// SPDX-License-Identifier: MIT
// The harness run against small shell scripts whose output is known.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/harness/ptyprogram.h"

namespace {

// Runs TPtyProgram against short /bin/sh scripts and checks cells, exit results, modes and timing.
// Shell starts the script in a new pty; the test then waits for a known text or for the end before
// it looks, because output reaches the screen only during a wait or a send. Scripts examined while
// alive end in a sleep or a loop, and the destructor kills what still runs. WaitMs is an upper
// limit, not a delay: a wait returns as soon as its condition holds.
const int WaitMs = 5000;

// The script is a single argument, so sh does all the quoting. Escapes are written with a doubled
// backslash in C++ so that the script's printf, not the compiler, turns \033 into ESC.
bool Shell(TPtyProgram& p, const std::string& script, const std::vector<std::string>& env = {},
           const std::string& dir = "") {
    return p.Start("/bin/sh", {"-c", script}, env, dir);
}

TEST(PtyScreen, ReadsColoursAndAttributes) {
    TPtyProgram p(40, 5);
    // Each letter has its own style and a reset after it, so column n shows style n alone and a
    // leak into the next cell would be noticed.
    ASSERT_TRUE(Shell(p,
                      "printf '\\033[31;44mA\\033[0mB\\033[38;5;200;48;5;17mC\\033[0m"
                      "\\033[38;2;1;2;3mD\\033[0m\\033[1;7mE\\033[0m\\033[94;107mF\\033[0m'; sleep 5"));
    ASSERT_TRUE(p.WaitForText("ABCDEF", WaitMs)) << p.ScreenText();

    TPtyCell a = p.Cell(0, 0);
    EXPECT_EQ(a.Char, 'A');
    EXPECT_EQ(a.Fg, (TPtyColor{TPtyColor::Indexed, 1}));
    EXPECT_EQ(a.Bg, (TPtyColor{TPtyColor::Indexed, 4}));
    EXPECT_EQ(a.PcAttr(), 0x14);   // ANSI red on blue is PC red (4) on blue (1)

    TPtyCell b = p.Cell(1, 0);
    EXPECT_EQ(b.Fg.Kind, TPtyColor::Default);
    EXPECT_EQ(b.Bg.Kind, TPtyColor::Default);
    EXPECT_EQ(b.PcAttr(), -1);
    EXPECT_FALSE(b.Bold);

    TPtyCell c = p.Cell(2, 0);
    EXPECT_EQ(c.Fg, (TPtyColor{TPtyColor::Indexed, 200}));
    EXPECT_EQ(c.Bg, (TPtyColor{TPtyColor::Indexed, 17}));
    EXPECT_EQ(c.PcFg(), -1);

    TPtyCell d = p.Cell(3, 0);
    // The 0 is Index, which has no meaning for an Rgb colour but still takes part in the
    // comparison.
    EXPECT_EQ(d.Fg, (TPtyColor{TPtyColor::Rgb, 0, 1, 2, 3}));

    TPtyCell e = p.Cell(4, 0);
    EXPECT_TRUE(e.Bold);
    EXPECT_TRUE(e.Reverse);

    TPtyCell f = p.Cell(5, 0);
    // SGR 94 is ANSI colour 12 (1100b); swapping its red and blue bits gives 1001b, which is 9.
    // White has both bits set and stays 15.
    EXPECT_EQ(f.PcFg(), 9);   // bright blue
    EXPECT_EQ(f.PcBg(), 15);   // bright white
}

TEST(PtyScreen, BoldRaisesDarkPcForeground) {
    // No program is needed, as the conversion uses the cell alone: ANSI red 1 becomes PC 4, bold
    // adds 8, and 12 over black is 0x0C.
    TPtyCell c;
    c.Fg = {TPtyColor::Indexed, 1};
    c.Bg = {TPtyColor::Indexed, 0};
    c.Bold = true;
    EXPECT_EQ(c.PcAttr(), 0x0C);   // light red on black
}

TEST(PtyScreen, RowsAreUtf8WithWideCharacters) {
    TPtyProgram p(20, 3);
    // é, box drawing, a shade, then a double-width character.
    ASSERT_TRUE(Shell(p, "printf 'a\\303\\251\\342\\224\\200\\342\\226\\221b\\r\\nx\\344\\270\\255y'; sleep 5"));
    // The second row is drawn last, so once it shows, the first is complete too.
    ASSERT_TRUE(p.WaitForText("x\xe4\xb8\xady", WaitMs)) << p.ScreenText();
    // Five characters fill five cells, leaving 15 of the 20 columns as blanks.
    EXPECT_EQ(p.Row(0),
              "a\xc3\xa9\xe2\x94\x80\xe2\x96\x91"
              "b" +
                  std::string(15, ' '));
    EXPECT_EQ(p.Cell(1, 0).Char, 0xE9u);
    EXPECT_EQ(p.Cell(3, 0).Char, 0x2591u);
    // The wide character covers columns 1 and 2, which puts y in column 3.
    EXPECT_EQ(p.Cell(1, 1).Width, 2);
    EXPECT_EQ(p.Cell(3, 1).Char, 'y');
    EXPECT_EQ(p.FindRow("x\xe4\xb8\xady"), 1);
    // Columns count cells, not bytes.
    EXPECT_EQ(p.Find("b").X, 4);
    EXPECT_EQ(p.Find("b").Y, 0);
    EXPECT_EQ(p.Find("y").X, 3);
    EXPECT_EQ(p.Find("nowhere").X, -1);
    EXPECT_EQ(p.Cell(99, 99).Char, ' ');   // outside: a blank, never a crash
}

TEST(PtyRun, ExitCodesAndSignals) {
    // For a death by signal, code stays at its default of -1 and exited is false.
    struct Case {
        const char* script;
        bool exited;
        int code;
        int signal;
    } cases[] = {
        {"exit 0", true, 0, 0},
        {"exit 7", true, 7, 0},
        {"kill -TERM $$", false, -1, SIGTERM},
    };
    for (const Case& c : cases) {
        TPtyProgram p;
        ASSERT_TRUE(Shell(p, c.script));
        TPtyExit e = p.WaitExit(WaitMs);
        EXPECT_FALSE(e.TimedOut) << c.script;
        EXPECT_EQ(e.Exited, c.exited) << c.script;
        EXPECT_EQ(e.Code, c.code) << c.script;
        EXPECT_EQ(e.Signal, c.signal) << c.script;
        EXPECT_EQ(e.Ok(), c.code == 0 && c.exited) << c.script;
        EXPECT_FALSE(p.Running());
    }
}

TEST(PtyRun, TimeOutKillsTheProgramAndItsChildren) {
    using std::chrono::steady_clock;
    auto msSince = [](steady_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - t).count();
    };
    TPtyProgram p;
    // A background child too: the pty closes only once it has gone as well.
    ASSERT_TRUE(Shell(p, "sleep 30 & sleep 30"));
    auto t0 = steady_clock::now();
    TPtyExit e = p.WaitExit(300);
    // The bound lies far above the 300 ms limit and far below the 30 s sleeps, so only a real kill
    // can meet it.
    EXPECT_LT(msSince(t0), 3000);
    EXPECT_TRUE(e.TimedOut);
    EXPECT_FALSE(e.Ok());
    EXPECT_EQ(e.Signal, SIGKILL);
    EXPECT_EQ(e.Describe(), "timed out and was killed");
    auto t1 = steady_clock::now();
    // A surviving background sleep would keep the pty open and this wait would last its full 3000
    // ms. Returning early shows that the kill reached the whole process group.
    EXPECT_FALSE(p.WaitForText("never shown", 3000));
    EXPECT_LT(msSince(t1), 1500) << "a child of the program still holds the pty";
}

TEST(PtyRun, ClosingTheTerminalHangsTheProgramUp) {
    TPtyProgram p;
    ASSERT_TRUE(Shell(p, "echo ready; while :; do sleep 0.1; done"));
    ASSERT_TRUE(p.WaitForText("ready", WaitMs));
    p.CloseTerminal();
    TPtyExit e = p.WaitExit(WaitMs);
    EXPECT_FALSE(e.TimedOut);
    EXPECT_EQ(e.Signal, SIGHUP) << e.Describe();
    p.Send("ignored");   // nothing to write to any more: no crash, no wait
}

TEST(PtyRun, OutputWrittenJustBeforeExitIsRead) {
    TPtyProgram p;
    ASSERT_TRUE(Shell(p, "printf 'last words'; exit 3"));
    EXPECT_EQ(p.WaitExit(WaitMs).Code, 3);
    EXPECT_TRUE(p.ScreenContains("last words")) << p.ScreenText();
    // The text has no newline, so the line discipline adds no carriage return and the count is
    // exactly the ten characters.
    EXPECT_EQ(p.BytesReceived(), 10u);
    EXPECT_EQ(p.Output(), "last words");
}

TEST(PtyRun, StartFailuresAreReported) {
    TPtyProgram missing;
    EXPECT_FALSE(missing.Start("/nonexistent/program", {}));
    EXPECT_NE(missing.Error().find("/nonexistent/program"), std::string::npos) << missing.Error();

    TPtyProgram badDir;
    EXPECT_FALSE(badDir.Start("/bin/true", {}, {}, "/nonexistent/dir"));
    EXPECT_NE(badDir.Error().find("/nonexistent/dir"), std::string::npos) << badDir.Error();

    TPtyProgram twice;
    ASSERT_TRUE(Shell(twice, "exit 0"));
    // One object runs one program: a second Start is refused even if the first script has already
    // ended.
    EXPECT_FALSE(Shell(twice, "exit 0"));
}

TEST(PtyRun, EnvironmentAndWorkingDirectory) {
    // Set in the test process itself, since the point is that the child does not inherit them.
    setenv("COLUMNS", "33", 1);
    setenv("NO_COLOR", "1", 1);
    TPtyProgram p(60, 5);
    // ${NAME-none} prints none only for an unset variable, not for an empty one, so it proves
    // removal. The bare HOME asks for removal as well. pwd prints last, so waiting for its output
    // means the echo line is there.
    ASSERT_TRUE(Shell(p, "echo \"$TERM|$LANG|${NO_COLOR-none}|${COLUMNS-none}|$FOO|${HOME-none}\"; pwd; sleep 5",
                      {"FOO=bar", "HOME"}, "/tmp"));
    unsetenv("COLUMNS");
    unsetenv("NO_COLOR");
    ASSERT_TRUE(p.WaitForText("/tmp", WaitMs)) << p.ScreenText();
    EXPECT_TRUE(p.ScreenContains("xterm-256color|C.UTF-8|none|none|bar|none")) << p.ScreenText();

    TPtyProgram q(60, 5);
    // The caller's additions win over both the default TERM and the removal of NO_COLOR.
    ASSERT_TRUE(Shell(q, "echo \"$TERM|$NO_COLOR\"; sleep 5", {"TERM=vt100", "NO_COLOR=1"}));
    EXPECT_TRUE(q.WaitForText("vt100|1", WaitMs)) << q.ScreenText();
}

TEST(PtyInput, BytesArriveUnchangedEvenBeyondThePtyBuffer) {
    TPtyProgram p;
    // Raw mode stops the line discipline from holding input until a newline and from changing
    // bytes; -echo keeps the input off the screen. "ready" comes after stty, so nothing is sent
    // before the settings apply.
    ASSERT_TRUE(Shell(p, "stty raw -echo; echo ready; head -c 200000 | wc -c; sleep 5"));
    ASSERT_TRUE(p.WaitForText("ready", WaitMs));
    p.Send(std::string(200000, 'x'));
    EXPECT_TRUE(p.WaitForText("200000", WaitMs)) << p.ScreenText();
}

TEST(PtyInput, KeysAndMouseReachTheProgram) {
    TPtyProgram p;
    // The 17 bytes are 5 for F9, 2 for Alt-X, 1 for Enter and 9 for the mouse report. od puts 16
    // on a row, so the final 4d stands alone on the second row, and seeing it means the first is
    // complete.
    ASSERT_TRUE(Shell(p, "stty raw -echo; echo ready; head -c 17 | od -An -tx1 -v; sleep 5"));
    ASSERT_TRUE(p.WaitForText("ready", WaitMs));
    p.Send(Key::F(9));   // 1b 5b 32 30 7e
    p.Send(Key::Alt('x'));   // 1b 78
    p.SendKey(TKey::Enter);   // 0d
    p.Send(MouseDown(0, 2));   // 1b 5b 3c 30 3b 31 3b 33 4d
    ASSERT_TRUE(p.WaitForText("4d", WaitMs)) << p.ScreenText();
    EXPECT_TRUE(p.ScreenContains("1b 5b 32 30 7e 1b 78 0d 1b 5b 3c 30 3b 31 3b 33")) << p.ScreenText();
}

TEST(PtyInput, ResizeReachesTheProgram) {
    TPtyProgram p(80, 25);
    // The shell runs a trap only between commands, so short sleeps let it act on SIGWINCH soon.
    // stty size prints rows before columns, hence "30 100".
    ASSERT_TRUE(Shell(p, "trap 'stty size' WINCH; echo ready; while :; do sleep 0.05; done"));
    ASSERT_TRUE(p.WaitForText("ready", WaitMs));
    p.Resize(100, 30);
    ASSERT_TRUE(p.WaitForText("30 100", WaitMs)) << p.ScreenText();
    EXPECT_EQ(p.Cols(), 100);
    EXPECT_EQ(p.Rows(), 30);
    EXPECT_EQ(p.Row(0).size(), 100u);
    p.Resize(0, 0);   // the emulator keeps at least one cell
    EXPECT_EQ(p.Cols(), 1);
    // Searched in the raw output because a screen one cell wide cannot show "1 1" on a row.
    EXPECT_TRUE(p.WaitFor([&] { return p.Output().find("1 1") != std::string::npos; }, WaitMs)) << p.Output();
}

TEST(PtyInput, EmulatorAnswersQueries) {
    // A cursor position report is the terminal's answer, not the harness's echo.
    TPtyProgram p;
    // Raw mode is needed here too: the answer, ESC [ 3 ; 5 R, is six bytes without a newline and
    // would otherwise never reach head.
    ASSERT_TRUE(Shell(p, "stty raw -echo; printf '\\033[3;5H\\033[6n'; head -c 6 | od -An -c; sleep 5"));
    EXPECT_TRUE(p.WaitForText("033   [   3   ;   5   R", WaitMs)) << p.ScreenText();
}

// printed goes inside single quotes to the script's printf, so it must not contain a single quote,
// and a percent sign would start a format.
struct ModeCase {
    const char* printed;
    bool restored;
    const char* complaint;
};

class PtyModes : public testing::TestWithParam<ModeCase> {};

TEST_P(PtyModes, RestoredTerminalIsJudgedFromTheModesLeft) {
    const ModeCase& c = GetParam();
    TPtyProgram p;
    ASSERT_TRUE(Shell(p, std::string("printf '") + c.printed + "'"));
    // Waiting for the end also reads all output, so every mode change has been tracked before the
    // verdict.
    ASSERT_TRUE(p.WaitExit(WaitMs).Ok());
    EXPECT_EQ(p.TerminalRestored(), c.restored) << p.ModesLeftOn();
    EXPECT_NE(p.ModesLeftOn().find(c.complaint), std::string::npos) << p.ModesLeftOn();
}

// Expected complaints list modes by ascending number, not in the order set: 1049 is switched on
// first but named last. One sequence may carry several modes, and each must be reset: after
// 1002;1006 on and 1002 off, 1006 remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, PtyModes,
    testing::Values(ModeCase{"plain text", true, ""},
                    ModeCase{"\\033[?1049h\\033[?1002;1006hX\\033[?1006l\\033[?1002l\\033[?1049l", true, ""},
                    ModeCase{"\\033[?1049h\\033[?1002h\\033[?1006h", false,
                             "mode ?1002 on, mode ?1006 on, mode ?1049 on"},
                    ModeCase{"\\033[?1002;1006h\\033[?1002l", false, "mode ?1006 on"},
                    ModeCase{"\\033[?25l", false, "cursor hidden"}, ModeCase{"\\033[?25l\\033[?25h", true, ""},
                    ModeCase{"\\033[?1002h\\033c", true, ""},   // a full reset clears all
                    ModeCase{"\\033[?2004h", false, "?2004"}));

TEST(PtyModes, SequenceCutBetweenReadsIsTracked) {
    TPtyProgram p;
    // The pause splits ESC [ ?1006h into two reads. Mode 1 is set afterwards as a marker, so once
    // it is seen, the joined sequence has been handled.
    ASSERT_TRUE(Shell(p, "printf '\\033[?10'; sleep 0.3; printf '06h\\033[?1h'; sleep 5"));
    ASSERT_TRUE(p.WaitFor([&] { return p.ModeOn(1); }, WaitMs));
    EXPECT_TRUE(p.ModeOn(1006));
    EXPECT_FALSE(p.ModeOn(1002));
}

TEST(PtyModes, LineDisciplineLeftRawIsReported) {
    TPtyProgram raw;
    // Prints no escape sequences, so only the changed line settings can make the verdict false.
    ASSERT_TRUE(Shell(raw, "stty raw -echo"));
    ASSERT_TRUE(raw.WaitExit(WaitMs).Ok());
    EXPECT_FALSE(raw.TerminalRestored());
    EXPECT_NE(raw.ModesLeftOn().find("echo/canonical"), std::string::npos) << raw.ModesLeftOn();

    TPtyProgram back;
    ASSERT_TRUE(Shell(back, "stty raw -echo; stty -raw echo"));
    ASSERT_TRUE(back.WaitExit(WaitMs).Ok());
    EXPECT_TRUE(back.TerminalRestored()) << back.ModesLeftOn();
}

TEST(PtyWait, WaitsEndEarlyOnceTheProgramHasGone) {
    TPtyProgram p;
    ASSERT_TRUE(Shell(p, "echo hello"));
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(p.WaitForText("hello", WaitMs));
    // The 20 s limit against the 5 s bound below shows that the wait stops at the program's end.
    EXPECT_FALSE(p.WaitForText("goodbye", 20000));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 5000);
}

TEST(PtyWait, QuietMeansNoOutputAndNoWorkForTheGivenTime) {
    TPtyProgram busy;
    // A tick about every 20 ms keeps restarting the 300 ms of quiet.
    ASSERT_TRUE(Shell(busy, "while :; do echo tick; sleep 0.02; done"));
    EXPECT_FALSE(busy.WaitQuiet(300, 1000));

    // Silent but computing is not quiet either.
    TPtyProgram spinning;
    ASSERT_TRUE(Shell(spinning, "echo go; while :; do :; done"));
    ASSERT_TRUE(spinning.WaitForText("go", WaitMs));
    EXPECT_FALSE(spinning.WaitQuiet(100, 800));
    // The loop uses only shell builtins, so the time is spent in the very process being measured;
    // 300 of some 800 ms leaves room for a loaded machine.
    EXPECT_GT(spinning.CpuTimeMs(), 300);

    TPtyProgram calm;
    ASSERT_TRUE(Shell(calm, "echo once; sleep 5"));
    ASSERT_TRUE(calm.WaitForText("once", WaitMs));
    EXPECT_TRUE(calm.WaitQuiet(200, 2000));
    // -1 would mean the program had been reaped, so this also shows that it is still there.
    EXPECT_GE(calm.CpuTimeMs(), 0);
    EXPECT_LT(calm.CpuTimeMs(), 200);
}

TEST(PtyWait, ScreenWaitLetsAHalfDrawnScreenFinish) {
    TPtyProgram p;
    ASSERT_TRUE(Shell(p, "printf 'top'; sleep 0.2; printf ' bottom'; sleep 5"));
    // The quiet time must exceed the 200 ms gap in the script; the default 40 ms could end the
    // wait with only "top" drawn.
    ASSERT_TRUE(p.WaitForScreen("top", WaitMs, 400));
    EXPECT_TRUE(p.ScreenContains("top bottom")) << p.ScreenText();
}

}   // namespace

// SPDX-License-Identifier: MIT
// End-to-end test harness: runs a real program in a pseudo-terminal and
// reads its screen back through a terminal emulator (libvterm).
//
//   TPtyProgram p(80, 25);
//   ASSERT_TRUE(p.Start(TVDEMO_PATH, {}));
//   ASSERT_TRUE(p.WaitForScreen("Exit", 5000)) << p.ScreenText();
//   p.Send(Key::F(10));
//   p.SendKey(TKey::Down);
//   p.Send(MouseClick(3, 0));          // 0-based cell, as Cell() takes it
//   ASSERT_TRUE(p.WaitForScreen("Open", 5000)) << p.ScreenText();
//   TPtyExit e = p.WaitExit(5000);
//   EXPECT_TRUE(p.TerminalRestored()) << p.ModesLeftOn();
//
// Coordinates everywhere in this interface are 0-based cells (column x,
// row y), the same for reading cells and for mouse reports; the reports
// themselves carry them 1-based as xterm does.
//
// The child gets TERM=xterm-256color and LANG=C.UTF-8 unless the caller's
// environment additions say otherwise; LC_ALL, COLUMNS, LINES and NO_COLOR
// are removed so the size comes from the pty and the colours are the
// terminal's. An addition "NAME=VALUE" sets a variable, a bare "NAME"
// removes it.
//
// A program draws a screen in several writes: read cells after
// WaitForScreen (text shown, then no output and no work for a moment), or
// wait for the very text a check needs, never after WaitForText alone on
// some other part of the screen.
//
// Output is read only while the harness is asked to wait (Pump, WaitFor,
// WaitQuiet, WaitExit, Send): nothing runs in the background. Once the
// program has gone and its output is drained, waits for a screen change
// return false at once instead of sitting out their time-out.
#pragma once
#include <sys/types.h>
#include <termios.h>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

struct TPtyColor {
    enum TKind : uint8_t { Default, Indexed, Rgb } Kind = Default;
    uint8_t Index = 0;   // Indexed: 0-255, the terminal's colour number
    uint8_t R = 0, G = 0, B = 0;   // Rgb
    friend bool operator==(const TPtyColor&, const TPtyColor&) = default;
};

struct TPtyCell {
    uint32_t Char = ' ';   // Unicode code point; an empty cell reads as a blank
    std::string Text;   // the same as UTF-8 (combining marks included)
    TPtyColor Fg, Bg;
    bool Bold = false;
    bool Reverse = false;
    bool Underline = false;
    bool Blink = false;
    int Width = 1;

    // The colours as PC colour numbers (0-15, black blue green cyan red
    // magenta brown grey, then the bright eight): the ANSI order with the
    // red and blue bits swapped. -1 when the colour is the terminal's
    // default or beyond the first 16. Bold raises a dark foreground to its
    // bright form, as drivers do on 8-colour terminals.
    int PcFg() const;
    int PcBg() const;
    // (PcBg << 4) | PcFg, or -1 when either is not a PC colour.
    int PcAttr() const;
};

struct TPtyExit {
    bool Exited = false;   // the program ended by itself with Code
    int Code = -1;
    int Signal = 0;   // it was ended by this signal
    bool TimedOut = false;   // it had not ended in time and the harness killed it
    bool Ok() const { return Exited && Code == 0; }
    std::string Describe() const;
};

// Keys that send escape sequences. Cursor keys and Home/End follow the
// terminal's cursor-key mode (ESC [ A normally, ESC O A once the program
// asked for application mode), as a real terminal does.
enum class TKey {
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    Enter,
    Esc,
    Tab,
    ShiftTab,
    Backspace,
};

// xterm modifier bits for keys and mouse reports.
constexpr int kmShift = 1, kmAlt = 2, kmCtrl = 4;

namespace Key {
// F1-F10 as xterm sends them (F1-F4 ESC O P..S, F5 ESC [ 1 5 ~, ...,
// F9 ESC [ 2 0 ~, F10 ESC [ 2 1 ~); with modifiers ESC [ 1 ; m P or
// ESC [ 2 0 ; m ~.
std::string F(int n, int mods = 0);
// Alt with a character: ESC followed by it ("\ex" for Alt-X).
std::string Alt(char c);
// Ctrl with a letter: its control code (Ctrl-A is 01h).
std::string Ctrl(char c);
}   // namespace Key

// SGR mouse reports (mode 1006) for a 0-based cell. Buttons: 0 left,
// 1 middle, 2 right.
std::string MouseDown(int x, int y, int button = 0, int mods = 0);
std::string MouseUp(int x, int y, int button = 0, int mods = 0);
std::string MouseDrag(int x, int y, int button = 0, int mods = 0);   // motion with the button held
std::string MouseClick(int x, int y, int button = 0);   // down then up
std::string WheelUp(int x, int y);
std::string WheelDown(int x, int y);

// The settings part of `stty -a` output (its first line, speed and size,
// left out; carriage returns dropped).
std::string SttySettings(std::string text);

class TPtyProgram {
public:
    TPtyProgram(int cols = 80, int rows = 25);
    ~TPtyProgram();   // kills a program still running
    TPtyProgram(const TPtyProgram&) = delete;
    TPtyProgram& operator=(const TPtyProgram&) = delete;

    // Starts program (looked up on PATH when it has no "/") with args in a
    // new pty. False, with Error() saying why, when the pty cannot be made
    // or the program cannot be run. workDir empty: the harness's own.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {}, const std::string& workDir = "");
    const std::string& Error() const { return LastError; }
    pid_t Pid() const { return ChildPid; }
    bool Running();   // not yet reaped; reaps it when it has ended

    // Sends bytes to the program as typed on the terminal.
    void Send(std::string_view bytes);
    void SendKey(TKey key, int mods = 0);
    void SendText(std::string_view utf8) { Send(utf8); }
    std::string KeyBytes(TKey key, int mods = 0) const;

    // Reads output into the screen for ms milliseconds.
    void Pump(int ms);
    // Reads output until pred holds; false after timeoutMs, or once the
    // program has gone without pred holding.
    bool WaitFor(const std::function<bool()>& pred, int timeoutMs);
    // Waits until text (UTF-8) stands on one row of the screen.
    bool WaitForText(std::string_view text, int timeoutMs);
    // Waits until no output has come for quietMs and the program is not
    // running on a CPU (it waits for input, or has ended); false when it was
    // still busy after timeoutMs.
    bool WaitQuiet(int quietMs, int timeoutMs);
    // Waits until text stands on the screen and then for quiet: the screen
    // as a person sees it once it is still, not half drawn.
    bool WaitForScreen(std::string_view text, int timeoutMs, int quietMs = 40);

    // The screen as the terminal shows it now.
    int Cols() const { return ScreenCols; }
    int Rows() const { return ScreenRows; }
    TPtyCell Cell(int x, int y) const;   // outside the screen: a default blank
    std::string Row(int y) const;   // UTF-8, trailing blanks kept
    std::string ScreenText() const;   // every row, each ended by '\n'
    bool ScreenContains(std::string_view text) const;
    int FindRow(std::string_view text) const;   // first row holding text, or -1
    // The cell where text first stands on the screen, or {-1, -1}.
    struct TPos {
        int X, Y;
    };
    TPos Find(std::string_view text) const;
    int CursorX() const;
    int CursorY() const;
    bool CursorVisible() const { return ModeOn(25, true); }

    // Closes the terminal under the program, as when its window is closed:
    // the program gets SIGHUP and its reads fail. Only WaitExit is of use
    // afterwards.
    void CloseTerminal();

    // Resizes the pty (the program gets SIGWINCH) and the emulated screen.
    void Resize(int cols, int rows);

    // User and system CPU time the program has used, in milliseconds; -1
    // once it has been reaped.
    long CpuTimeMs() const;

    // Every byte the program has written since it started.
    uint64_t BytesReceived() const { return ByteCount; }
    const std::string& Output() const { return Written; }
    void ClearOutput() { Written.clear(); }

    // Waits for the program to end, reading its output meanwhile. After
    // timeoutMs it is killed (SIGKILL to its process group) and the result
    // says TimedOut.
    TPtyExit WaitExit(int timeoutMs);

    // Private modes (ESC [ ? n h / l) as the program last left them;
    // never-set modes read as dflt.
    bool ModeOn(int mode, bool dflt = false) const;
    // True when the program left the terminal as it found it: no alternate
    // screen, no mouse reporting, no bracketed paste, the cursor shown, and
    // the line discipline's echo, canonical input and signals as at start.
    bool TerminalRestored() const;
    // What TerminalRestored found wrong, for failure messages ("" if none).
    std::string ModesLeftOn() const;

    // What `stty -a` says of the pty's line settings now, its size line left
    // out ("" when it cannot be run). Beside a run of `stty -a` itself in a
    // fresh pty, it shows whether a program left the settings as it found them.
    std::string Stty() const;

    // The pty's master side, for tests of the harness itself.
    int MasterFd() const { return Master; }

private:
    static void OnVTermOutput(const char* s, size_t len, void* user);
    void Feed(const char* data, size_t len);
    void TrackModes(const char* data, size_t len);
    bool ReadAvailable(int timeoutMs);   // true when bytes came
    void WriteAll(std::string_view bytes);
    void Reap(int status);
    void CloseMaster();
    bool ProgramBusy() const;   // runnable or running right now

    int ScreenCols, ScreenRows;
    int Master = -1;
    pid_t ChildPid = -1;
    bool Reaped = false;
    bool OutputEnded = false;
    TPtyExit ExitStatus;
    std::string LastError;
    VTerm* Vt = nullptr;
    VTermScreen* VtScreen = nullptr;
    uint64_t ByteCount = 0;
    std::string Written;
    std::map<int, bool> Modes;
    std::string PendingSequence;   // a private-mode sequence cut between reads
    std::string Replies;   // the emulator's answers to the program's queries
    bool HaveTermios = false;
    struct termios StartTermios {};
};

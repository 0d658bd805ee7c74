// SPDX-License-Identifier: MIT
// The terminal driver: video memory on a terminal, and the terminal's input
// read and decoded here.
//
// Output: the driver sets the terminal's modes itself (termios) and takes
// and gives back the screen with the terminfo strings of its entry (the
// alternate screen, the cursor keys' normal mode); TScreenWriter sends the
// changes of video memory, one write per flush. Input is read from the
// terminal with poll() beside a signal pipe and decoded by TInputDecoder.
//
// Platform choice: of ncurses only the terminfo library (libtinfo) is used.
// Its screen library would keep three copies of the screen and its own
// output machinery that nothing here draws through, and map them at start.
//
// Choices:
//  - The character type (LC_CTYPE) is the user's locale's, and it decides
//    what goes out and what keys read as: UTF-8 glyphs and UTF-8 keys, or
//    in any other character set (LANG=C included) the terminal's
//    line-drawing set and ASCII forms (glyphs.h) and the locale's single
//    bytes, the others read as the meta bit. The other categories stay "C"
//    (numbers, sorting).
//  - NO_COLOR set and not empty: the screen is drawn as on a terminal
//    without colours (bold, underline and reverse), so no colour is ever
//    sent and the terminal's own foreground and background stay. Colors()
//    still gives the terminal's count; the framework chooses the
//    black-and-white palette from the same variable.
//  - Mouse reporting: button-event tracking with SGR reports. Every
//    reporting mode a terminal may hold (9, 1000, 1002, 1003, 1005, 1006,
//    1015) is turned off when the terminal is given back (the end, a stop,
//    a shell) and before the two are set again, since a program run from
//    the shell may have set any of them.
//  - A terminal type terminfo does not know, or one that cannot place the
//    cursor, ends the program at Start with a message on standard error
//    (naming TERM and what to set it to) and exit code 1: nothing can be shown.
//  - Standard output must be a terminal, or Start ends the program the same
//    way before writing a byte to it. When standard input is not a
//    terminal, keys are read from the controlling terminal (/dev/tty); with
//    none, the same end.
//  - Colours are the terminal's count (0, 8, 16 or 256); the default
//    colours of the terminal are not used, the PC colours are explicit.
//  - The end of the terminal is reported as Hangup at once, with the
//    signal's number (0 for EOF or EIO); every later wait reports it again
//    after its time-out, so a loop that ignores it idles instead of spinning.
//  - Stop is idempotent, and runs at exit if the program ends without it.
//    A fatal signal (a crash) still turns mouse reporting off and gives the
//    terminal its modes, screen and cursor back. SIGINT and SIGQUIT, which
//    only kill can send in raw mode, end the program like SIGTERM.
//  - An ending signal (SIGHUP, SIGTERM, SIGINT, SIGQUIT) is reported as
//    Hangup at the next wait for input, which long work makes between its
//    steps; work that does not look within 300 ms (the title's delay) is
//    ended from the handler, which gives the terminal back as a crash does
//    and exits with 128 + the signal (signalpipe.h).
//  - A stop (SIGTSTP, from kill) gives the terminal back before the
//    program stops; when it goes on, the terminal is taken again and
//    reported as a Resize, so the whole screen is painted anew.
//    Start after Stop keeps video memory when the terminal has the same
//    size, and paints it all again.
//  - Suspend (around a shell) leaves the signal handlers in place: an ending
//    signal while the shell runs waits in the pipe and ends the program with
//    128 + the signal when Resume takes the terminal back; a resize
//    meanwhile is picked up by Resume.
#pragma once
#include <memory>
#include "platform/tv/system/driver.h"

class TTerminalDriver : public TDriver {
public:
    TTerminalDriver();
    ~TTerminalDriver() override;

    void Start() override;
    void Stop() override;
    void Suspend() override;
    void Resume() override;
    void Flush() override;
    void Repaint() override;
    bool WaitInput(TRawInput& input, int timeoutMs) override;
    void SetCursor(int x, int y, bool visible, bool block) override;
    void Beep() override;
    int Colors() override;
    int TakeEndingSignal() override;

private:
    struct TState;
    std::unique_ptr<TState> S;
};

// Whether Start would take the terminal: asked before long work that only
// a usable terminal can show (a book made of a document). When not, says why
// on standard error as Start does, with what to set, and returns false.
// Nothing is written to the terminal.
bool TerminalUsable();

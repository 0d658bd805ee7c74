// SPDX-License-Identifier: MIT
// The signals that concern the terminal, turned into bytes on a pipe so the
// input wait sees them beside the keyboard: a resize (SIGWINCH) and the end
// of the terminal (SIGHUP, SIGTERM; and SIGINT, SIGQUIT, which the keyboard
// cannot send in raw mode, so they come from kill: the program is asked to
// end and ends cleanly). The handlers only write one byte; the
// work is done where the wait reads it. One pipe is open at a time.
//
// A stop (SIGTSTP, which also only kill can send) gives the terminal back
// in the handler, stops, and takes the terminal again when the program is
// continued; the screen is then painted anew, as after a resize.
//
// An ending signal that comes while the program is busy (a search, an
// expansion, printing) waits in the pipe too: long work looks at the input
// between its steps (TProgram::EscapePressed, EndPending), stops, and the
// program ends as after a wait, keeping what it keeps. Work that does not
// look within 300 ms (a delay, a stuck write) is ended by the handler: it
// gives the terminal back at once (RestoreTerminalNow) and ends the program
// with 128 + the signal, as does a second ending signal before the first
// was seen.
#pragma once

class TSignalPipe {
public:
    struct TSignals {
        bool Resize = false;
        int Hangup = 0;   // the first ending signal that came, 0 for none
    };

    ~TSignalPipe() { Close(); }
    // Opens the pipe and installs the handlers; false when no pipe could be made.
    bool Open();
    // Puts back the handlers that were there before and closes the pipe.
    void Close();
    int ReadFd() const { return Fds[0]; }
    // The signals that came since the last call.
    TSignals Take();
    // The ending signal that came and was not yet taken, or 0, taken now
    // without reading the pipe (no resize is lost).
    int TakeEnd();
    // Around the input wait. LeaveWait ends the program when an ending
    // signal came during the wait and Take did not see it.
    void EnterWait();
    void LeaveWait();

private:
    int Fds[2] = {-1, -1};
};

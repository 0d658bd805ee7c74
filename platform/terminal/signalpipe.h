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
// That holds while the program waits for input (between EnterWait and
// LeaveWait). At any other time it is busy, reading a chapter, printing or
// in a delay, and an ending signal cannot wait for the next input wait: the
// handler gives the terminal back at once (RestoreTerminalNow) and ends the
// program with 128 + the signal, as the clean end does.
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
    // Around the input wait. LeaveWait ends the program when an ending
    // signal came during the wait and Take did not see it.
    void EnterWait();
    void LeaveWait();

private:
    int Fds[2] = {-1, -1};
};

// The signals that concern the terminal, turned into bytes on a pipe so the
// input wait sees them beside the keyboard: a resize (SIGWINCH) and the end
// of the terminal (SIGHUP, SIGTERM; and SIGINT, SIGQUIT, which the keyboard
// cannot send in raw mode, so they come from kill: the program is asked to
// end and ends cleanly). The handlers only write one byte; the
// work is done where the wait reads it. One pipe is open at a time.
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

private:
    int Fds[2] = {-1, -1};
};

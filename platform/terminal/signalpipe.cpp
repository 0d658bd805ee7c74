// SPDX-License-Identifier: MIT
#include "platform/terminal/signalpipe.h"
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/dos/process/endingsignals.h"
#include "platform/terminal/crashrestore.h"

namespace {

// The terminal's own (a resize, a stop) and the ending signals.
constexpr int OwnSignals[] = {SIGWINCH, SIGTSTP, SIGALRM};
// How long work may take to see an ending signal before it ends the program
// from the handler, without what the orderly end would have kept.
constexpr int WatchdogMs = 300;
constexpr int MaxSignals = 8;
int HandledSignals[MaxSignals];
int SignalCount = 0;
struct sigaction Saved[MaxSignals];
volatile sig_atomic_t WriteFd = -1;
volatile sig_atomic_t Waiting = 0;
volatile sig_atomic_t UntakenEnd = 0;   // an ending signal sent down the pipe, not yet taken

// One byte down the pipe for the input wait; a full pipe already says enough.
void Send(int sig) {
    if (WriteFd < 0) return;
    const char byte = static_cast<char>(sig);
    ssize_t ignored = write(WriteFd, &byte, 1);
    (void)ignored;
}

void SetWatchdog(int ms) {
    itimerval t = {};
    t.it_value.tv_sec = ms / 1000;
    t.it_value.tv_usec = (ms % 1000) * 1000;
    setitimer(ITIMER_REAL, &t, nullptr);
}

[[noreturn]] void EndNow(int sig) {
    RestoreTerminalNow();
    _exit(128 + sig);
}

// A stop (kill -TSTP; the keyboard cannot send it in raw mode): the
// terminal given back, the stop taken as it would have been without the
// handler, and once the program goes on the terminal taken again and a
// whole repaint asked for through the pipe, as a resize asks.
void Stop() {
    const bool gaveBack = RestoreTerminalNow();   // not while a shell has the terminal
    struct sigaction dfl = {}, ours = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);   // stops here, unless no shell could ever continue us (an orphaned group)
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    if (!gaveBack) return;
    RetakeTerminalNow();
    Send(SIGWINCH);
}

void OnSignal(int sig) {
    const int saved = errno;
    if (sig == SIGTSTP) {
        Stop();
        errno = saved;
        return;
    }
    if (sig == SIGALRM) {
        if (const int end = UntakenEnd) EndNow(end);   // the work never looked
        errno = saved;
        return;
    }
    if (sig != SIGWINCH) {
        // A second ending signal while work has not yet seen the first: at once.
        if (UntakenEnd && !Waiting) EndNow(sig);
        UntakenEnd = sig;
        if (!Waiting) SetWatchdog(WatchdogMs);
    }
    Send(sig);
    errno = saved;
}

}   // namespace

bool TSignalPipe::Open() {
    if (Fds[0] >= 0) return true;
    if (pipe2(Fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        Fds[0] = Fds[1] = -1;
        return false;
    }
    WriteFd = Fds[1];
    Waiting = 0;
    UntakenEnd = 0;
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    SignalCount = 0;
    for (int sig : OwnSignals) HandledSignals[SignalCount++] = sig;
    for (int sig : dos::EndingSignals())
        if (SignalCount < MaxSignals) HandledSignals[SignalCount++] = sig;
    for (int i = 0; i < SignalCount; ++i) sigaction(HandledSignals[i], &sa, &Saved[i]);
    return true;
}

void TSignalPipe::Close() {
    if (Fds[0] < 0) return;
    SetWatchdog(0);
    for (int i = 0; i < SignalCount; ++i) sigaction(HandledSignals[i], &Saved[i], nullptr);
    WriteFd = -1;
    close(Fds[0]);
    close(Fds[1]);
    Fds[0] = Fds[1] = -1;
}

TSignalPipe::TSignals TSignalPipe::Take() {
    TSignals got;
    if (Fds[0] < 0) return got;
    char buf[64];
    ssize_t n;
    while ((n = read(Fds[0], buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            const int sig = static_cast<unsigned char>(buf[i]);
            if (sig == SIGWINCH) got.Resize = true;
            else if (!got.Hangup) got.Hangup = sig;
        }
    }
    if (got.Hangup) {
        UntakenEnd = 0;
        SetWatchdog(0);
    }
    return got;
}

int TSignalPipe::TakeEnd() {
    const int sig = UntakenEnd;
    if (sig) {
        UntakenEnd = 0;
        SetWatchdog(0);
    }
    return sig;
}

void TSignalPipe::EnterWait() {
    if (Fds[0] >= 0) Waiting = 1;
}

void TSignalPipe::LeaveWait() {
    Waiting = 0;
    // One that came during the wait is still in the pipe, for the work's next look.
    if (UntakenEnd) SetWatchdog(WatchdogMs);
}

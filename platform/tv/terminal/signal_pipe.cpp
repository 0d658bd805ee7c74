/*
 * Installs one handler that writes each signal's number to a non-blocking pipe, which Take later
 * drains into a resize flag and an ending signal. The object holds both descriptors, while the
 * handler finds the write end through a file-level variable.
 */
#include "platform/tv/terminal/signal_pipe.h"
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGWINCH, SIGHUP, SIGTERM, SIGINT, SIGQUIT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction Saved[kSignalCount];
volatile sig_atomic_t WriteFd = -1;

void OnSignal(int sig) {
    // write can change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(sig);
    if (WriteFd >= 0) {
        ssize_t ignored = write(WriteFd, &byte, 1);   // a full pipe already says enough
        (void)ignored;
    }
    errno = saved;
}

}  // namespace

bool TSignalPipe::Open() {
    if (Fds[0] >= 0) return true;
    if (pipe2(Fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        Fds[0] = Fds[1] = -1;
        return false;
    }
    // Set before the handlers go in, so the first signal already finds the pipe.
    WriteFd = Fds[1];
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &Saved[i]);
    return true;
}

void TSignalPipe::Close() {
    if (Fds[0] < 0) return;
    // The old handlers return before the pipe closes, so OnSignal is no longer installed when its
    // descriptor goes away.
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &Saved[i], nullptr);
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
            if (buf[i] == SIGWINCH) got.Resize = true;
            else if (!got.Hangup) got.Hangup = buf[i];
        }
    }
    return got;
}

/*
 * The handler keeps the first signal for StopSignal and writes a byte to a pipe that is not read
 * here, so a poll on it keeps seeing the stop.
 */
#include "tools/bookmake/stopsignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

namespace {

volatile sig_atomic_t Caught = 0;
int Pipe[2] = {-1, -1};
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

void OnStop(int signal) {
    if (Caught == 0) Caught = signal;
    const char byte = 1;
    const int saved = errno;
    // A full pipe fails at once instead of blocking the handler, and is readable already.
    if (Pipe[1] >= 0 && write(Pipe[1], &byte, 1) < 0) {
    }
    errno = saved;
}

}  // namespace

void CatchStopSignals() {
    if (Pipe[0] < 0 && pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) Pipe[0] = Pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;   // no SA_RESTART: a blocked call returns with EINTR
    for (int s : Signals) sigaction(s, &action, nullptr);
}

int StopSignal() { return Caught; }

int StopPipe() { return Pipe[0]; }

void EndByStopSignal() {
    const int signal = Caught != 0 ? Caught : SIGTERM;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A blocked signal would only stay pending at raise; should raise return, SIGINT (2) still
    // exits with 130.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}

// SPDX-License-Identifier: MIT
#include "platform/dos/process/endingsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace dos {
namespace {

// Turns the ending signals into a stored number and a byte in a non-blocking pipe, for code that
// asks or polls. CatchEndingSignals saves the former handlers in Before and ReleaseEndingSignals
// restores them, with Caught keeping the two paired. Came outlives the release, until the next
// catch.
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int SignalCount = sizeof Signals / sizeof Signals[0];
struct sigaction Before[SignalCount];
bool Caught = false;
volatile sig_atomic_t Came = 0;
int Pipe[2] = {-1, -1};

void OnEndingSignal(int signal) {
    // The first signal wins: a SIGTERM after a SIGINT leaves Came at SIGINT.
    if (Came == 0) Came = signal;
    // The write may change errno under the code that was interrupted, so it is put back.
    const int saved = errno;
    const char byte = 1;
    if (Pipe[1] >= 0 && write(Pipe[1], &byte, 1) < 0) {
        // full: it is readable already
    }
    errno = saved;
}

}   // namespace

std::span<const int> EndingSignals() { return Signals; }

int HangupSignal() { return SIGHUP; }

void CatchEndingSignals() {
    if (Caught) return;
    if (Pipe[0] < 0 && pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) Pipe[0] = Pipe[1] = -1;
    // A byte left from an earlier catch would wake a poll with no new signal behind it.
    Came = 0;
    char drain[64];
    while (Pipe[0] >= 0 && read(Pipe[0], drain, sizeof drain) > 0) {
    }
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;   // no SA_RESTART: a blocked call returns with EINTR
    for (int i = 0; i < SignalCount; ++i) sigaction(Signals[i], &action, &Before[i]);
    Caught = true;
}

void ReleaseEndingSignals() {
    if (!Caught) return;
    for (int i = 0; i < SignalCount; ++i) sigaction(Signals[i], &Before[i], nullptr);
    Caught = false;
}

bool CatchingEndingSignals() { return Caught; }

int EndingSignal() { return Came; }

int EndingSignalPipe() { return Caught ? Pipe[0] : -1; }

void EndByEndingSignal() {
    const int signal = Came != 0 ? Came : SIGTERM;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    // Reached only if raise returns; SIGTERM then gives 128 + 15 = 143.
    std::_Exit(128 + signal);
}

}   // namespace dos

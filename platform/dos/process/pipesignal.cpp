// SPDX-License-Identifier: MIT
#include "platform/dos/process/pipesignal.h"

#include <ctime>

namespace dos {

// Blocks SIGPIPE in the calling thread and later restores the saved mask, leaving alone a SIGPIPE
// that was pending beforehand.
THeldPipeSignal::THeldPipeSignal() {
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    WasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet, &Saved);
}

THeldPipeSignal::~THeldPipeSignal() {
    if (!WasPending) {
        sigset_t pipeSet;
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        // A zero timeout only polls: with nothing pending the call fails at once.
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &Saved, nullptr);
}

}   // namespace dos

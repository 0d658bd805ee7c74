// SPDX-License-Identifier: MIT
#include "platform/dos/process/holdsignals.h"

#include <signal.h>

#include "platform/dos/process/endingsignals.h"

namespace dos {

// Adds the ending signals to the blocked mask, keeps what was blocked already, and never unblocks
// them.
void HoldEndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : EndingSignals()) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

}   // namespace dos

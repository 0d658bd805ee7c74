/*
 * Adds four signals to the blocked set; those blocked before stay blocked, and nothing here
 * unblocks them.
 */
#include "platform/dos/process/holdsignals.h"

#include <signal.h>
#include <initializer_list>

namespace dos {

void HoldEndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace dos

// SPDX-License-Identifier: MIT
#include "platform/dos/process/processes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"

namespace dos {

// Asks about a process with signal 0, which delivers nothing; EPERM counts as running, and ids
// below 1, which kill takes for groups, give false.
bool ProcessRuns(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

long ProcessId() { return static_cast<long>(getpid()); }

void StopProgram() { raise(SIGTSTP); }

}   // namespace dos

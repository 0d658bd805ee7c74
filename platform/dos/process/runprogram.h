// SPDX-License-Identifier: MIT
// Starting a program as a child and waiting for it: the fork and exec
// under TChild (child.h), the one way the reader and its tools start one. The program is found along PATH when its name
// has no '/'. The child gets the three standard descriptors (each inherited
// or taken from the caller) and no other: every descriptor above 2 is
// closed in it, whatever its close-on-exec flag. Its signal mask is empty,
// every signal this process catches is at its default, and so are SIGINT,
// SIGQUIT, SIGTSTP and SIGPIPE even where this process ignores them.
// Waiting retries an interrupted wait and reports any other failure (a
// child already reaped, ECHILD) once, as an error, never waiting again.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dos {

struct TRunOptions {
    int StdIn = -1, StdOut = -1, StdErr = -1;   // -1: inherited
    uint64_t MemoryLimit = 0;   // RLIMIT_AS of the child in bytes, 0: none
    bool OwnProcessGroup = false;   // the child leads a process group of its own
    bool DieWithParent = false;   // killed when the process that started it ends, however
};

struct TRunResult {
    int Error = 0;   // errno when it could not start or be waited for
    bool Signalled = false;   // a signal ended it: Signal says which
    int Code = 0;   // its exit code when it exited
    int Signal = 0;
};

// The file exec would run for name: 0 with path set, else ENOENT (none
// along PATH) or EACCES (one that may not run).
int FindProgram(const std::string& name, std::string& path);
// Whether the signal that ended it is one a program gets when its memory
// runs out (a stack or heap gone: SEGV, BUS, ABRT); a KILL came from someone
// else.
bool EndedForMemory(const TRunResult& result);

// The child's pid, or -1 with error set to the reason it did not start
// (ENOENT for a program not found, the failure of exec itself, ...).
pid_t StartProgram(const std::vector<std::string>& argv, const TRunOptions& options, int& error);
// Waits for the child pid to end.
TRunResult WaitProgram(pid_t pid);
// Starts argv and waits for it (a TChild that is waited for).
TRunResult RunProgram(const std::vector<std::string>& argv, const TRunOptions& options = {});

}   // namespace dos

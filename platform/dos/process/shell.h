// SPDX-License-Identifier: MIT
// The command interpreter of "Drop to DOS": COMSPEC when set, else SHELL,
// else /bin/sh (found along PATH when the name has no directory), run with
// no arguments in this terminal and waited for. Ctrl-C, Ctrl-\ and Ctrl-Z
// typed in the shell reach only the shell; afterwards the terminal's
// foreground is this process's again, whatever the shell left. Its own cd
// cannot move this process.
#pragma once
#include <string>

namespace dos {

// The name of the interpreter RunShell runs.
std::string ShellName();
// The shell's exit status; 128 + N when signal N ended it; -1 when it
// could not be started.
int RunShell();

}   // namespace dos

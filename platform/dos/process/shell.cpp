// SPDX-License-Identifier: MIT
// Running the command interpreter as a child and waiting for it.
#include "platform/dos/process/shell.h"

#include <signal.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/process/runprogram.h"

namespace dos {
namespace {

// A shell with job control takes the terminal's foreground for its own
// process group and may leave it there (killed, say): take it back, or the
// next read of the terminal would stop this process.
void TakeTerminalBack() {
    if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &saved);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    sigaction(SIGTTOU, &saved, nullptr);
}

}   // namespace

std::string ShellName() {
    for (const char* variable : {"COMSPEC", "SHELL"}) {
        std::string value = GetEnv(variable);
        if (!value.empty()) return value;
    }
    return "/bin/sh";
}

int RunShell() {
    const std::string shell = ShellName();
    // As system() does: the keyboard's signals are the child's while it runs.
    constexpr int keyboardSignals[] = {SIGINT, SIGQUIT, SIGTSTP};
    struct sigaction ignore {
    }, saved[3]{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(keyboardSignals[i], &ignore, &saved[i]);

    const TRunResult run = RunProgram({shell});
    const int result = run.Error != 0 ? -1 : run.Signalled ? 128 + run.Signal : run.Code;
    TakeTerminalBack();
    for (int i = 0; i < 3; ++i) sigaction(keyboardSignals[i], &saved[i], nullptr);
    return result;
}

}   // namespace dos

// Running the command interpreter as a child and waiting for it.
#include "platform/dos/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/dos.h"

extern char** environ;

namespace dos {
namespace {

// A shell with job control takes the terminal's foreground for its own
// process group and may leave it there (killed, say): take it back, or the
// next read of the terminal would stop this process.
void TakeTerminalBack() {
    if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &saved);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    sigaction(SIGTTOU, &saved, nullptr);
}

}  // namespace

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
    struct sigaction ignore {}, saved[3] {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(keyboardSignals[i], &ignore, &saved[i]);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTSTP);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const char* argv[] = {shell.c_str(), nullptr};
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, shell.c_str(), nullptr, &attr, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attr);

    int result = -1;
    if (err == 0) {
        int status = 0;
        pid_t got;
        while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (got == pid) {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        }
    }
    TakeTerminalBack();
    for (int i = 0; i < 3; ++i) sigaction(keyboardSignals[i], &saved[i], nullptr);
    return result;
}

}  // namespace dos

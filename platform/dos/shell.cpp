// Running the command interpreter as a child and waiting for it.
#include "platform/dos/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "platform/dos/dos.h"

extern char** environ;

namespace dos {
namespace {

std::string Interpreter() {
    for (const char* variable : {"COMSPEC", "SHELL"}) {
        std::string value = GetEnv(variable);
        if (!value.empty()) return value;
    }
    return "/bin/sh";
}

}  // namespace

int RunShell() {
    const std::string shell = Interpreter();
    // As system() does: the keyboard's signals are the child's while it runs.
    struct sigaction ignore {}, savedInt {}, savedQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt);
    sigaction(SIGQUIT, &ignore, &savedQuit);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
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
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    return result;
}

}  // namespace dos

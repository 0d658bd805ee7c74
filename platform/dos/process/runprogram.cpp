// SPDX-License-Identifier: MIT
// Starting a child with fork and exec, waiting for it with waitpid.
#include "platform/dos/process/runprogram.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace dos {
namespace {}   // namespace

// The name itself when it holds a '/', else the first executable regular
// file of that name along PATH. Found before the fork, since the child may
// only make calls that are safe after one.
int FindProgram(const std::string& name, std::string& path) {
    if (name.empty()) return ENOENT;
    if (name.find('/') != std::string::npos) {
        path = name;
        return 0;
    }
    const char* variable = getenv("PATH");
    const std::string search = variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    int err = ENOENT;
    for (std::size_t start = 0; start <= search.size();) {
        std::size_t end = search.find(':', start);
        if (end == std::string::npos) end = search.size();
        std::string dir = search.substr(start, end - start);
        start = end + 1;
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        struct stat st {};
        if (stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (access(candidate.c_str(), X_OK) != 0) {
            err = EACCES;   // as execvp: a file that is there but may not run
            continue;
        }
        path = candidate;
        return 0;
    }
    return err;
}

bool EndedForMemory(const TRunResult& r) {
    return r.Signalled && (r.Signal == SIGSEGV || r.Signal == SIGBUS || r.Signal == SIGABRT);
}

namespace {

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunChild(const char* path, char* const argv[], const TRunOptions& options, int report, pid_t parent) {
    sigset_t all;
    sigfillset(&all);
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0) continue;
        const bool keyboardOrPipe = sig == SIGINT || sig == SIGQUIT || sig == SIGTSTP || sig == SIGPIPE;
        if (old.sa_handler != SIG_DFL && (old.sa_handler != SIG_IGN || keyboardOrPipe)) {
            sigaction(sig, &deflt, nullptr);
        }
    }

    int fail = 0;
    const int wanted[3] = {options.StdIn, options.StdOut, options.StdErr};
    int source[3];
    // A source among 0..2 that is not its own target is moved out of the
    // way first, so that swapped descriptors do not overwrite each other.
    for (int target = 0; target < 3; ++target) {
        source[target] = wanted[target];
        if (source[target] >= 0 && source[target] < 3 && source[target] != target) {
            source[target] = fcntl(source[target], F_DUPFD_CLOEXEC, 3);
            if (source[target] < 0) fail = errno;
        }
    }
    for (int target = 0; target < 3 && fail == 0; ++target) {
        if (source[target] < 0) continue;
        if (source[target] == target) {
            if (fcntl(target, F_SETFD, 0) != 0) fail = errno;
        } else if (dup2(source[target], target) < 0) {
            fail = errno;
        }
    }
    // Every other descriptor goes, but the one that reports a failed exec.
    if (fail == 0 && report > 3) close_range(3, report - 1, 0);
    if (fail == 0) close_range(report + 1, ~0U, 0);
    if (fail == 0 && options.MemoryLimit > 0) {
        const struct rlimit limit { options.MemoryLimit, options.MemoryLimit };
        if (setrlimit(RLIMIT_AS, &limit) != 0) fail = errno;
    }
    if (fail == 0 && options.OwnProcessGroup && setpgid(0, 0) != 0) fail = errno;
    // A parent that ended before the request was made is seen by getppid.
    if (fail == 0 && options.DieWithParent) {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail = errno;
        else if (getppid() != parent) fail = ESRCH;
    }
    if (fail == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(path, argv, environ);
        fail = errno;
    }
    const ssize_t written = write(report, &fail, sizeof fail);
    (void)written;
    _exit(127);
}

}   // namespace

pid_t StartProgram(const std::vector<std::string>& argv, const TRunOptions& options, int& error) {
    error = 0;
    std::string path;
    if (argv.empty()) error = ENOENT;
    else error = FindProgram(argv[0], path);
    if (error != 0) return -1;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = errno;
        return -1;
    }
    // With a standard descriptor closed the pipe may take its number, which
    // the child is about to fill: keep the reporting end above them.
    if (report[1] < 3) {
        const int moved = fcntl(report[1], F_DUPFD_CLOEXEC, 3);
        close(report[1]);
        report[1] = moved;
        if (moved < 0) {
            error = errno;
            close(report[0]);
            return -1;
        }
    }
    // No signal handler of this process may run in the child before exec.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        RunChild(path.c_str(), args.data(), options, report[1], parent);
    }
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        error = forkError;
        return -1;
    }
    if (options.OwnProcessGroup) setpgid(pid, pid);   // either side may be first
    int childError = 0;
    ssize_t got;
    while ((got = read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got == sizeof childError) {
        WaitProgram(pid);
        error = childError;
        return -1;
    }
    return pid;
}

TRunResult WaitProgram(pid_t pid) {
    TRunResult result;
    if (pid <= 0) {   // waitpid would take it for "any child"
        result.Error = ECHILD;
        return result;
    }
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (got < 0) {
        result.Error = errno;
    } else if (WIFSIGNALED(status)) {
        result.Signalled = true;
        result.Signal = WTERMSIG(status);
    } else {
        result.Code = WEXITSTATUS(status);
    }
    return result;
}

}   // namespace dos

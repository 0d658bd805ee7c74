// A program run by a benchmark, measured: wall time, and the peak resident
// size of it and of every child it waited for (the kernel folds a reaped
// child's peak into its parent's). No shell. Header only.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

struct TChildRun {
    bool Ok = false;      // it ran and ended with 0
    double Seconds = 0;
    double PeakMb = 0;    // ru_maxrss of it and its children, in MB
};

// argv[0] is found along PATH; out, when given, receives its standard output.
inline TChildRun RunChild(const std::vector<std::string>& argv, const std::string& out = "/dev/null",
                          const std::string& dir = "") {
    TChildRun r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.PeakMb = usage.ru_maxrss / 1024.0;
    r.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

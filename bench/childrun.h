// SPDX-License-Identifier: MIT
// A program run by a benchmark, measured: wall time, and the peak resident
// size of it and of every child it waited for (the kernel folds a reaped
// child's peak into its parent's). No shell. Header only.
//
// Its standard output goes to a pipe that is read to the end, as a user's
// pipeline or terminal would take it, unless a file is named: some peers
// (GNU grep) see /dev/null and stop at their first match, which would time
// a peer doing less work than we do.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct TChildRun {
    bool Ok = false;   // it ran and ended with 0 (or with a code okCodes allows)
    int Code = -1;   // its exit code, -1 when it did not exit
    double Seconds = 0;
    double PeakMb = 0;   // ru_maxrss of it and its children, in MB
    std::string Output;   // what it wrote to the pipe, when no file was named
};

// argv[0] is found along PATH; out, when given, is the file that receives
// its standard output; else the pipe, kept in Output. A code at most
// okCodes counts as success (grep's 1 is "nothing found").
inline TChildRun RunChild(const std::vector<std::string>& argv, const std::string& out = "",
                          const std::string& dir = "", int okCodes = 0) {
    TChildRun r;
    int pipeFds[2] = {-1, -1};
    if (out.empty() && pipe(pipeFds) != 0) return r;
    std::fflush(stdout);   // else the child hands on what is buffered
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        const int fd = out.empty() ? pipeFds[1] : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
        if (out.empty()) close(pipeFds[0]);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (out.empty()) {
        close(pipeFds[1]);
        char buf[65536];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) != 0;)
            if (n > 0) r.Output.append(buf, static_cast<std::size_t>(n));
            else if (errno != EINTR) break;
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.PeakMb = usage.ru_maxrss / 1024.0;
    if (WIFEXITED(status)) r.Code = WEXITSTATUS(status);
    r.Ok = r.Code >= 0 && r.Code <= okCodes;
    return r;
}

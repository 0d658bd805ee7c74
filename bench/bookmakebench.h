// For the bookmake benchmarks: a child run measured (wall time, and the
// peak resident size of it and of every child it waited for: the kernel
// folds a reaped child's peak into its parent's), and a text of
// pseudo-random paragraphs. Header only.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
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

// Pseudo-random words, some of them beyond ASCII, in paragraphs of 200 to
// 800 characters, each one line, a blank line after; before each
// paragraph, heading(n) may put a line of its own (the n-th paragraph).
template <typename THeading>
void WriteParagraphs(std::ostream& out, std::size_t bytes, THeading heading) {
    static const char* const words[] = {"the", "keeper", "walked", "quay", "lantern", "harbour", "caf\u00E9",
                                        "na\u00EFve", "\u2014", "tide", "\u201Cbrine\u201D", "rope", "salt", "and",
                                        "of", "a", "ship", "came", "in", "at", "dawn", "gull", "Stra\u00DFe", "net"};
    unsigned seed = 12345;
    std::string para;
    for (std::size_t written = 0, n = 0; written < bytes; ++n) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = 200 + (seed >> 8) % 600;
        para = heading(n, written);
        while (para.size() < length) {
            seed = seed * 1103515245u + 12345u;
            para += words[(seed >> 10) % (sizeof words / sizeof *words)];
            para += ' ';
        }
        para.back() = '.';
        para += "\n\n";
        out << para;
        written += para.size();
    }
}

// SPDX-License-Identifier: MIT
#include "platform/dos/process/removeatexit.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dos {

bool RemoveAtExit(const std::string& dir, std::string& error) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return error = std::string("cannot make a pipe: ") + std::strerror(errno), false;
    const pid_t first = fork();
    if (first < 0) {
        error = std::string("cannot start a process: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (first == 0) {
        setsid();
        if (fork() != 0) _exit(0);   // the remover is the grandchild, an orphan from the start
        // Nothing of the program's is held open here: its terminal, its pipes.
        if (dup2(ends[0], 3) != 3) _exit(1);
        close_range(4, ~0U, 0);
        const int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3 && null >= 0; ++fd) dup2(null, fd);
        if (chdir("/") != 0) _exit(1);
        char byte;
        while (read(3, &byte, 1) < 0 && errno == EINTR) {
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        _exit(0);
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    // ends[1] stays open, unused, until the program is gone.
    return true;
}

}   // namespace dos

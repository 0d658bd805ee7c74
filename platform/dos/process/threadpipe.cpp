// SPDX-License-Identifier: MIT
#include "platform/dos/process/threadpipe.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

// Carries bytes one way over a stream socket pair; if it cannot be made, both descriptors stay -1,
// and reads and non-empty writes fail.
TThreadPipe::TThreadPipe() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Fds) != 0) {
        Err = errno;
        Fds[0] = Fds[1] = -1;
    }
}

TThreadPipe::~TThreadPipe() {
    for (int fd : Fds)
        if (fd >= 0) close(fd);
}

bool TThreadPipe::Write(const char* bytes, std::size_t count) {
    while (count > 0 && Fds[0] >= 0) {
        const ssize_t n = send(Fds[0], bytes, count, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A send may take only part, say 3 of 10 bytes; the loop goes on with the other 7.
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return count == 0;
}

long TThreadPipe::Read(char* buffer, std::size_t size) {
    if (Fds[1] < 0) return -1;
    for (;;) {
        const ssize_t n = read(Fds[1], buffer, size);
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

void TThreadPipe::CloseWrite() {
    // Shut down, not closed: the descriptor stays ours until the destructor.
    if (Fds[0] >= 0) shutdown(Fds[0], SHUT_WR);
}

}   // namespace dos

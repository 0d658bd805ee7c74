// SPDX-License-Identifier: MIT
#include "platform/dos/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

// Takes a whole-file lock without waiting and keeps it as an open descriptor. Try first drops a
// lock already held, and sets Fd and Path only once the locked file is proved to be the one the
// path names; otherwise it opens the path again.
bool TFileLock::Try(const std::string& path, bool exclusive) {
    Release();
    WasBusy = false;
    for (;;) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        int locked;
        while ((locked = flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            WasBusy = errno == EWOULDBLOCK;
            close(fd);
            return false;
        }
        // Removed by its last holder meanwhile: the lock is the new file's.
        struct stat held {
        }, named{};
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            Fd = fd;
            Path = path;
            return true;
        }
        close(fd);
    }
}

void TFileLock::RemoveAndRelease() {
    // Unlinked while still locked: after the close another could hold this file, and its name
    // would be taken away.
    if (Fd >= 0) unlink(Path.c_str());
    Release();
}

void TFileLock::Release() {
    if (Fd >= 0) close(Fd);   // the lock goes with the descriptor
    Fd = -1;
}

}   // namespace dos

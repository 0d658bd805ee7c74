// SPDX-License-Identifier: MIT
// Locks between readers of one made book (flock on a lock file): a reader
// holds a shared lock on its book's lock file while it has the book open,
// and whoever would replace or remove a book first takes the exclusive lock
// without waiting, which fails while any reader holds it. One making of a
// book at a time is an exclusive lock on a lock file beside it. The kernel
// lets go of every lock when its holder ends, however it ends.
#pragma once
#include <string>

namespace dos {

class TFileLock {
public:
    TFileLock() = default;
    ~TFileLock() { Release(); }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    // Opens (or makes, mode 0600) the lock file path and locks it without
    // waiting; false when another holds it (or it cannot be opened).
    bool TryShared(const std::string& path) { return Try(path, false); }
    bool TryExclusive(const std::string& path) { return Try(path, true); }
    bool Held() const { return Fd >= 0; }
    // After a failed try: true when another holds the lock, false when the
    // lock file could not be had at all.
    bool Busy() const { return WasBusy; }
    void Release();
    // Removes the lock file, then lets go: a lock file that is only there
    // while it is held. A try checks that the file it locked is still the
    // one of that name, so no two can hold the lock through two files.
    void RemoveAndRelease();

private:
    bool Try(const std::string& path, bool exclusive);
    int Fd = -1;
    std::string Path;
    bool WasBusy = false;
};

}   // namespace dos

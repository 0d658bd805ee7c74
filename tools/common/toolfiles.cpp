// SPDX-License-Identifier: MIT
#include "tools/common/toolfiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Reason(int err) { return std::strerror(err); }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}   // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, uint64_t limit) {
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + path + ": " + Reason(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    const auto tooLarge = [&](uint64_t size) {
        error = "cannot read " + path + ": " + std::to_string(size) + " bytes, more than the limit of " +
                std::to_string(limit);
        close(fd);
        return false;
    };
    if (limit > 0 && static_cast<uint64_t>(st.st_size) > limit) return tooLarge(static_cast<uint64_t>(st.st_size));
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + Reason(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
        if (limit > 0 && bytes.size() > limit) return tooLarge(bytes.size());   // it grew meanwhile
    }
    close(fd);
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, unsigned mode, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "cannot write " + path + ": it is a directory";
        return false;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
    }
    bool ok = fchmod(fd, mode & 07777) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        error = "cannot write " + path + ": " + Reason(err);
    }
    return ok;
}

unsigned FileMode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0644u;
}

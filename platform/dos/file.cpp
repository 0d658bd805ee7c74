// SPDX-License-Identifier: MIT
// Files with DOS error codes.
//
// Read reads until count bytes or the end of the file; fewer bytes at the
// end are no error (done tells). A call on a file that is not open gives 6;
// a write to a file opened for reading gives 5, as DOS refuses it.
// Opening an open file closes it first, as Reset and Rewrite do. Device and
// pipe errors are "Device not ready" (152) after the critical prompt; a
// file opened fkRegularOnly is never a device, so it never prompts for one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"

namespace dos {

TFile::~TFile() {
    if (Fd >= 0) close(Fd);
}

int TFile::Open(std::string_view name, TOpenMode mode, TFileKind kind) {
    if (Fd >= 0) Close();
    const std::string path = ResolveName(name);
    const bool regularOnly = kind == fkRegularOnly;
    struct stat st {};
    // Refused before the open: opening a device or a FIFO can itself wait or act.
    if (regularOnly && stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        NoteError(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
        return deAccessDenied;
    }
    int flags = mode == omRead ? O_RDONLY : mode == omReadWrite ? O_RDWR : O_RDWR | O_CREAT | O_TRUNC;
    if (regularOnly) flags |= O_NONBLOCK | O_NOCTTY;
    int fd = -1;
    const int code = RunChecked([&] { return SysOpen(path, flags, fd); }, !regularOnly && IsDevicePath(path),
                                deNotReady, [&](int err) { return ErrorFromErrno(err, path); });
    if (code != deOk) return code;
    // Linux opens a directory for reading; DOS refuses it. The name may have
    // changed to something else between the stat and the open.
    const bool refused = fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (regularOnly && !S_ISREG(st.st_mode));
    if (!refused && regularOnly) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (refused) {
        NoteError(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
        close(fd);
        return deAccessDenied;
    }
    Fd = fd;
    Path = path;
    Device = IsDeviceMode(st.st_mode);   // known once, from the check above: reads and writes do not stat again
    return deOk;
}

int TFile::Read(void* buf, std::size_t count, std::size_t& done) {
    done = 0;
    if (Fd < 0) return deInvalidHandle;
    return RunChecked([&] { return SysRead(Fd, buf, count, done); }, Device, deNotReady,
                      [](int err) { return err == EBADF ? deAccessDenied : deReadFault; });
}

int TFile::Write(const void* buf, std::size_t count) {
    if (Fd < 0) return deInvalidHandle;
    std::size_t done = 0;   // a retry goes on from what was written
    return RunChecked([&] { return SysWrite(Fd, buf, count, done, Device); }, Device, deNotReady,
                      [](int err) { return err == EBADF ? deAccessDenied : deWriteFault; });
}

int TFile::Seek(int64_t pos) {
    if (Fd < 0) return deInvalidHandle;
    if (pos < 0) return deInvalidFunction;
    return lseek(Fd, static_cast<off_t>(pos), SEEK_SET) < 0 ? ErrorFromErrno(errno, Path) : deOk;
}

int TFile::Size(int64_t& size) {
    size = 0;
    if (Fd < 0) return deInvalidHandle;
    struct stat st {};
    if (fstat(Fd, &st) != 0) return ErrorFromErrno(errno, Path);
    size = st.st_size;
    return deOk;
}

int TFile::Commit() {
    if (Fd < 0) return deInvalidHandle;
    return RunChecked([&] { return SysCommit(Fd); }, false, deNotReady, [](int) { return deWriteFault; });
}

int TFile::CreateBeside(std::string_view name, std::string& tempName) {
    if (Fd >= 0) Close();
    const std::string target = ResolveName(name);
    // The process id keeps two readers apart; the count steps over leftovers.
    const std::string stem = target + "." + std::to_string(getpid()) + "-";
    for (int n = 0; n < 100; ++n) {
        const std::string path = stem + std::to_string(n);
        int fd = -1;
        bool taken = false;
        const int code = RunChecked([&] { return SysOpen(path, O_RDWR | O_CREAT | O_EXCL, fd); }, false, deNotReady,
                                    [&](int err) {
                                        taken = err == EEXIST;
                                        return ErrorFromErrno(err, path);
                                    });
        if (taken) continue;
        if (code != deOk) return code;
        Fd = fd;
        Device = false;
        Path = tempName = path;
        return deOk;
    }
    return deAccessDenied;
}

int TFile::OpenStandardInput() {
    if (Fd >= 0) Close();
    const int fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        const int err = errno;
        if (fd >= 0) close(fd);
        return ErrorFromErrno(err);
    }
    Fd = fd;
    Path = "/dev/stdin";
    Device = IsDeviceMode(st.st_mode);
    return deOk;
}

int TFile::Close() {
    if (Fd < 0) return deInvalidHandle;
    const int fd = Fd;
    Fd = -1;
    Path.clear();
    // The descriptor is gone even when close reports an error.
    return close(fd) == 0 || errno == EINTR ? deOk : ErrorFromErrno(errno);
}

int Erase(std::string_view name) {
    const std::string path = ResolveName(name);
    return RunChecked([&] { return SysUnlink(path); }, false, deNotReady,
                      [&](int err) { return ErrorFromErrno(err, path); });
}

int Rename(std::string_view from, std::string_view to) {
    const std::string source = ResolveName(from), target = ResolveName(to);
    return RunChecked([&] { return SysRename(source, target); }, false, deNotReady,
                      [&](int err) { return ErrorFromErrno(err, target); });
}

}   // namespace dos

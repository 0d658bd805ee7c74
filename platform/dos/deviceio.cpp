// SPDX-License-Identifier: MIT
// System calls with retry on interruption, failure injection and the
// critical-error prompt for device errors.
#include "platform/dos/deviceio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

#include "platform/dos/dos.h"
#include "platform/dos/process/endingsignals.h"
#include "platform/dos/process/pipesignal.h"

namespace dos {
namespace {

// Atomic, as calls may come from worker threads (the whole-book search).
struct TInjection {
    std::atomic<int> Err{0};
    std::atomic<int> Count{0};
};
// One slot for each operation kind, indexed by TIoOp, so injecting a read error leaves writes
// alone.
TInjection Injections[ioIoOpCount];

TCriticalHandler CriticalHandler = nullptr;
TBusyHandler BusyHandler = nullptr;

const char* CriticalMessage(int code) {
    switch (code) {
    case deWriteProtected: return "Disk is write-protected";
    case dePrinterWriteFault: return "Printer write fault";
    default: return "Device not ready";
    }
}

}   // namespace

void InjectIoError(TIoOp op, int err, int count) {
    if (op < 0 || op >= ioIoOpCount) return;
    // The error goes in before the count, so a thread that claims one of the new count finds its
    // error already there. A negative count is stored as 0, which injects nothing.
    Injections[op].Err.store(err);
    Injections[op].Count.store(count > 0 ? count : 0);
}

int TakeInjected(TIoOp op) {
    TInjection& in = Injections[op];
    int left = in.Count.load(std::memory_order_relaxed);
    // A failed exchange reloads left, so two threads cannot claim the same injection. With a count
    // of 1 and two callers, one takes it from 1 to 0 and gets the error; the other then sees 0 and
    // makes its real call. After a successful exchange left still holds the old count, which the
    // return tests.
    while (left > 0 && !in.Count.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0 ? in.Err.load() : 0;
}

void SetCriticalHandler(TCriticalHandler handler) { CriticalHandler = handler; }

void SetBusyHandler(TBusyHandler handler) { BusyHandler = handler; }

bool IsDeviceMode(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

bool IsDevicePath(const std::string& path) {
    struct stat st {};
    // A path that cannot be examined counts as no device, so a later error on it is treated as an
    // ordinary one.
    return stat(path.c_str(), &st) == 0 && IsDeviceMode(st.st_mode);
}

int SysOpen(const std::string& path, int flags, int& fd) {
    // Cleared before the injection check, so that an injected failure leaves no stale descriptor
    // with the caller.
    fd = -1;
    if (int err = TakeInjected(ioOpen)) return err;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? errno : 0;
}

int SysRead(int fd, void* buf, std::size_t count, std::size_t& done) {
    if (int err = TakeInjected(ioRead)) return err;
    // done is the caller's running total and is not reset here. If 60 of 100 bytes arrive before
    // EIO, a retry asks for the remaining 40 at offset 60.
    while (done < count) {
        const ssize_t n = read(fd, static_cast<char*>(buf) + done, count - done);
        if (n < 0) {
            // An ending signal the program catches ends a read that waits
            // (standard input, a pipe), so that the program can end.
            if (errno == EINTR && EndingSignal() == 0) continue;
            return errno;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int SysWrite(int fd, const void* buf, std::size_t count, std::size_t& done, bool mayBePipe) {
    if (int err = TakeInjected(ioWrite)) return err;
    std::optional<THeldPipeSignal> guard;
    // The guard lives until the function returns, so it covers every write of the loop, and a pipe
    // without a reader shows up as EPIPE.
    if (mayBePipe) guard.emplace();
    while (done < count) {
        const ssize_t n = write(fd, static_cast<const char*>(buf) + done, count - done);
        if (n < 0) {
            if (errno == EINTR && EndingSignal() == 0) continue;
            return errno;
        }
        // A write that takes nothing would otherwise keep this loop going for ever.
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int SysUnlink(const std::string& path) {
    if (int err = TakeInjected(ioUnlink)) return err;
    return unlink(path.c_str()) != 0 ? errno : 0;
}

int SysCommit(int fd) {
    if (int err = TakeInjected(ioCommit)) return err;
    int rc;
    do {
        rc = fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc != 0 ? errno : 0;
}

int SysRename(const std::string& from, const std::string& to) {
    if (int err = TakeInjected(ioRename)) return err;
    return rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

int DirectoryError(int err, const std::string& path) {
    return err == ENOENT ? dePathNotFound : ErrorFromErrno(err, path);
}

bool AskCritical(int code) { return CriticalHandler != nullptr && CriticalHandler(CriticalMessage(code)); }

bool AskCriticalText(const std::string& message) { return CriticalHandler != nullptr && CriticalHandler(message); }

bool KeepBusy() { return BusyHandler == nullptr || BusyHandler(); }

// Device errors become a critical code and a prompt; the rest go to ordinary at once. EIO on a
// device, for example, asks with faultCode, while EIO on a regular file goes straight to ordinary.
// As attempt may run many times, it must keep its own progress between calls.
int RunChecked(const std::function<int()>& attempt, bool onDevice, int faultCode,
               const std::function<int(int)>& ordinary) {
    for (;;) {
        const int err = attempt();
        if (err == 0) return deOk;
        // Noted here because ordinary may return a fixed code without noting the error, and a
        // cancelled prompt never reaches it.
        NoteError(err);
        int critical = 0;
        // A read-only file system prompts whatever onDevice says.
        if (err == EROFS) {
            critical = deWriteProtected;
        } else if (onDevice && (err == EIO || err == ENXIO || err == ENODEV || err == EBUSY || err == EPIPE)) {
            critical = faultCode;
        }
        if (critical == 0) return ordinary(err);
        if (!AskCritical(critical)) return critical;
    }
}

}   // namespace dos

// SPDX-License-Identifier: MIT
// DOS error codes from errno, and the run-time stop.
//
// Errors without a DOS counterpart: EINVAL and ESPIPE (a seek the file
// cannot make) give 1, invalid function; anything else unknown gives 5,
// access denied, so it is never mistaken for success or a missing file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"

namespace dos {
namespace {

TRestoreHook RestoreHook = nullptr;
thread_local std::string LastError;   // as errno: each thread its own

// True when the directory that would hold path exists.
bool ParentExists(std::string_view path) {
    std::string name = ResolveName(path);
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return true;
    const std::string parent = slash == 0 ? "/" : name.substr(0, slash);
    struct stat st {};
    return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}   // namespace

void NoteError(int err) { LastError = std::strerror(err); }
void NoteError(const char* text) { LastError = text; }
std::string LastErrorText() { return LastError; }

int ErrorFromErrno(int err, std::string_view path) {
    if (err != 0) NoteError(err);
    switch (err) {
    case 0: return deOk;
    case ENOENT: return ParentExists(path) ? deFileNotFound : dePathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dePathNotFound;
    case EMFILE:
    case ENFILE: return deTooManyFiles;
    case EBADF: return deInvalidHandle;
    case EINVAL:
    case ESPIPE: return deInvalidFunction;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return deWriteFault;
    case EROFS: return deWriteProtected;
    case EIO:
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case EPIPE: return deNotReady;
    default: return deAccessDenied;   // EACCES, EPERM, EISDIR, EEXIST and the rest
    }
}

void SetRestoreHook(TRestoreHook hook) { RestoreHook = hook; }

void RunError(int code) {
    // A hook that fails and stops again must not run twice.
    static bool stopping = false;
    if (!stopping && RestoreHook != nullptr) {
        stopping = true;
        RestoreHook();
    }
    const std::string line = "Runtime error " + std::to_string(code) + "\n";
    for (std::size_t sent = 0; sent < line.size();) {
        const ssize_t n = write(STDERR_FILENO, line.data() + sent, line.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    // No exit handlers: they could touch the terminal that was just restored.
    _exit(code);
}

}   // namespace dos

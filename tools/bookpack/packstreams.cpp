// SPDX-License-Identifier: MIT
#include "tools/bookpack/packstreams.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/dcl/dcl.h"

namespace {

constexpr std::size_t BufferSize = 256 * 1024;

std::string Reason(int err) { return std::strerror(err); }

bool WriteAll(int fd, const char* p, std::size_t n, int flags = -1) {
    while (n > 0) {
        const ssize_t w = flags < 0 ? write(fd, p, n) : send(fd, p, n, flags);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

long ReadSome(int fd, char* buf, unsigned size) {
    for (;;) {
        const ssize_t n = read(fd, buf, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Either entry's side that reads the file: its bytes out to the output and,
// imploding, to the socket too.
struct TPackJob {
    TPackInput* In;
    TPackOutput* Out;
    TPackResult* Result;
    int Socket = -1;
    bool SocketOpen = false;
};

unsigned int ReadInput(char* buf, unsigned int* size, void* param) {
    auto* job = static_cast<TPackJob*>(param);
    const long n = job->In->Read(buf, *size);
    if (n < 0) return 0;
    job->Result->In += static_cast<uint64_t>(n);
    return static_cast<unsigned int>(n);
}

void WriteOutput(char* buf, unsigned int* size, void* param) {
    auto* job = static_cast<TPackJob*>(param);
    job->Result->Out += *size;
    if (job->Out) job->Out->Write(buf, *size);
}

}   // namespace

TPackInput::~TPackInput() {
    if (Fd >= 0) close(Fd);
}

bool TPackInput::Open(const std::string& path, std::string& error) {
    Fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        error = "cannot read " + path + ": " + Reason(errno);
        return false;
    }
    struct stat st {};
    if (fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    posix_fadvise(Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

long TPackInput::Read(char* buf, unsigned size) {
    if (Error) return -1;
    const long n = ReadSome(Fd, buf, size);
    if (n < 0) Error = errno;
    return n;
}

namespace {

// The temporary file being written, for the handler of the signals that
// stop the program (SIGINT, SIGTERM, SIGHUP): it takes the file away, then
// lets the signal end the program as it would have.
char StopTemp[PATH_MAX];
volatile sig_atomic_t HaveStopTemp = 0;

void OnStop(int sig) {
    if (HaveStopTemp) unlink(StopTemp);
    signal(sig, SIG_DFL);
    raise(sig);
}

sigset_t StopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
    return stops;
}

// Makes the temporary file for path with the stop signals held back, so
// that none comes between its making and its name being known here.
int MakeWatchedTemp(std::string& temp) {
    static const bool caught = [] {
        struct sigaction sa = {};
        sa.sa_handler = OnStop;
        sigemptyset(&sa.sa_mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
        return true;
    }();
    (void)caught;
    const sigset_t stops = StopSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    const int fd = mkstemp(temp.data());
    HaveStopTemp = 0;
    if (fd >= 0 && temp.size() < sizeof StopTemp) {
        std::memcpy(StopTemp, temp.c_str(), temp.size() + 1);
        HaveStopTemp = 1;
    }
    // A mask inherited from whoever started us must not hold them back either.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
    return fd;
}

}   // namespace

TPackOutput::~TPackOutput() { Abandon(); }

bool TPackOutput::Create(const std::string& path, unsigned mode, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "cannot write " + path + ": it is a directory";
        return false;
    }
    Path = path;
    Temp = path + ".XXXXXX";
    Fd = MakeWatchedTemp(Temp);
    if (Fd < 0 || fchmod(Fd, mode & 07777) != 0) {
        error = "cannot write " + path + ": " + Reason(errno);
        Abandon();
        return false;
    }
    Buffer.reserve(BufferSize);
    return true;
}

bool TPackOutput::Flush() {
    if (Err == 0 && !WriteAll(Fd, Buffer.data(), Buffer.size())) Err = errno;
    Buffer.clear();
    return Err == 0;
}

bool TPackOutput::Write(const char* buf, unsigned size) {
    if (Err) return false;
    if (Buffer.size() + size > BufferSize && !Flush()) return false;
    if (size >= BufferSize) {
        if (!WriteAll(Fd, buf, size)) Err = errno;
    } else {
        Buffer.append(buf, size);
    }
    return Err == 0;
}

bool TPackOutput::Commit(std::string& error) {
    bool ok = Flush() && fsync(Fd) == 0;
    int err = ok ? 0 : (Err ? Err : errno);
    if (close(Fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    Fd = -1;
    if (ok && rename(Temp.c_str(), Path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = "cannot write " + Path + ": " + Reason(err);
        Abandon();
        return false;
    }
    HaveStopTemp = 0;
    Temp.clear();
    return true;
}

void TPackOutput::Abandon() {
    if (Fd >= 0) close(Fd);
    Fd = -1;
    if (!Temp.empty()) unlink(Temp.c_str());
    HaveStopTemp = 0;
    Temp.clear();
}

TPackResult ExplodeFile(const std::string& path, TPackOutput* out) {
    TPackResult result;
    TPackInput in;
    if (!in.Open(path, result.Error)) return result;
    TPackJob job{&in, out, &result};
    auto work = std::make_unique<dcl::TWorkArea>();
    result.Code = dcl::ExplodeStream(ReadInput, WriteOutput, work->Bytes, &job);
    if (in.Error) result.Error = "cannot read " + path + ": " + Reason(in.Error);
    return result;
}

namespace {

void WriteImploded(char* buf, unsigned int* size, void* param) {
    WriteOutput(buf, size, param);
    auto* job = static_cast<TPackJob*>(param);
    // The check's side has gone (it found a difference): the rest is not sent.
    if (job->SocketOpen && !WriteAll(job->Socket, buf, *size, MSG_NOSIGNAL)) job->SocketOpen = false;
}

// The check's side: the imploded bytes from the socket, exploded and
// compared with the input read once more.
struct TCheckJob {
    int Socket = -1;
    TPackInput Text;
    bool Same = true;
    char Expected[64 * 1024];
};

unsigned int ReadSocket(char* buf, unsigned int* size, void* param) {
    auto* job = static_cast<TCheckJob*>(param);
    const long n = ReadSome(job->Socket, buf, *size);
    return n > 0 ? static_cast<unsigned int>(n) : 0;
}

void CompareExploded(char* buf, unsigned int* size, void* param) {
    auto* job = static_cast<TCheckJob*>(param);
    for (unsigned done = 0; job->Same && done < *size;) {
        const unsigned want = std::min<unsigned>(*size - done, sizeof job->Expected);
        unsigned got = 0;
        while (got < want) {
            const long n = job->Text.Read(job->Expected + got, want - got);
            if (n <= 0) break;
            got += static_cast<unsigned>(n);
        }
        if (got != want || std::memcmp(job->Expected, buf + done, want) != 0) job->Same = false;
        done += want;
    }
}

}   // namespace

TPackResult ImplodeFile(const std::string& path, unsigned coding, unsigned dictionary, TPackOutput* out) {
    TPackResult result;
    TPackInput in;
    auto check = std::make_unique<TCheckJob>();
    if (!in.Open(path, result.Error) || !check->Text.Open(path, result.Error)) return result;
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        result.Error = "cannot check " + path + ": " + Reason(errno);
        return result;
    }
    TPackJob implode{&in, out, &result, sockets[0], true};
    check->Socket = sockets[1];

    std::thread imploder([&] {
        result.Code = dcl::ImplodeStream(ReadInput, WriteImploded, &implode, coding, dictionary);
        shutdown(sockets[0], SHUT_WR);
    });
    auto work = std::make_unique<dcl::TWorkArea>();
    const unsigned back = dcl::ExplodeStream(ReadSocket, CompareExploded, work->Bytes, check.get());
    // What the explode left unread is drained, so the imploder never waits on the socket.
    char drain[4096];
    while (ReadSome(sockets[1], drain, sizeof drain) > 0) {
    }
    imploder.join();
    close(sockets[0]);
    close(sockets[1]);
    char extra;
    result.Same = back == dcl::dcOk && check->Same && check->Text.Read(&extra, 1) == 0;
    if (in.Error) result.Error = "cannot read " + path + ": " + Reason(in.Error);
    return result;
}

// SPDX-License-Identifier: MIT
#include "platform/dos/process/child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/dos/deviceio.h"
#include "platform/dos/process/endingsignals.h"

namespace dos {
namespace {

using Clock = std::chrono::steady_clock;

// Starts a program or a forked function as a child process, carries bytes over pipes to and from
// it, and collects how it ended. Start and StartWork both go through Launch, which sets up the
// three streams and keeps our pipe ends. RunChild then repeats Offer, Ended and Step until the
// child ends or is stopped for a signal, the caller or a deadline; RunInChild builds on that to
// carry messages out of a function run in a fork. Reaped guards the status: once Ended or Wait has
// collected it, later calls answer from Result.
int MsUntil(Clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    return ms < 0 ? 0 : static_cast<int>(std::min<long long>(ms, 1 << 30));
}

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

TRunResult FromStatus(int status) {
    TRunResult r;
    if (WIFSIGNALED(status)) {
        r.Signalled = true;
        r.Signal = WTERMSIG(status);
    } else {
        r.Code = WEXITSTATUS(status);
    }
    return r;
}

void WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// The fork of StartWork: the standard descriptors as asked, then the work.
pid_t ForkWork(const std::function<int()>& work, const TRunOptions& options, int& error) {
    const pid_t pid = fork();
    if (pid < 0) error = errno;
    if (pid != 0) return pid;
    ReleaseEndingSignals();
    if (options.OwnProcessGroup) setpgid(0, 0);
    const int wanted[3] = {options.StdIn, options.StdOut, options.StdErr};
    for (int target = 0; target < 3; ++target)
        if (wanted[target] >= 0 && wanted[target] != target && dup2(wanted[target], target) < 0) _exit(127);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice. Only the low byte gets through: 256 is reported as 0, -1
    // as 255.
    _exit(work() & 0xFF);
}

}   // namespace

TChild::~TChild() {
    if (Started() && !Reaped) Stop();
    CloseAll();
}

void TChild::CloseAll() {
    CloseFd(In);
    CloseFd(Out);
    CloseFd(Err);
    CloseFd(Exit);
}

int TChild::Start(const std::vector<std::string>& argv, const TChildOptions& options) {
    return Launch([&](const TRunOptions& run, int& error) { return StartProgram(argv, run, error); }, options);
}

int TChild::StartWork(const std::function<int()>& work, const TChildOptions& options) {
    return Launch([&](const TRunOptions& run, int& error) { return ForkWork(work, run, error); }, options);
}

int TChild::Launch(const std::function<pid_t(const TRunOptions&, int&)>& start, const TChildOptions& options) {
    if (Started()) return EBUSY;
    TRunOptions run;
    run.MemoryLimit = options.MemoryLimit;
    run.OwnProcessGroup = options.OwnProcessGroup;
    run.DieWithParent = options.DieWithParent;
    int null = -1, error = 0;
    int theirs[3] = {-1, -1, -1}, ours[3] = {-1, -1, -1};
    const TChildStream* streams[3] = {&options.In, &options.Out, &options.Err};
    int* given[3] = {&run.StdIn, &run.StdOut, &run.StdErr};
    for (int i = 0; i < 3 && error == 0; ++i) {
        switch (streams[i]->Kind) {
        case TChildStream::Inherit: break;
        case TChildStream::Given: *given[i] = streams[i]->Fd; break;
        case TChildStream::Null:
            if (null < 0 && (null = open("/dev/null", O_RDWR | O_CLOEXEC)) < 0) error = errno;
            *given[i] = null;
            break;
        case TChildStream::Pipe: {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0) {
                error = errno;
                break;
            }
            theirs[i] = i == 0 ? ends[0] : ends[1];
            ours[i] = i == 0 ? ends[1] : ends[0];
            // Only our end is made non-blocking, which Offer and Drain need to return when the
            // pipe is full or empty; the child's end is a separate open description and keeps
            // blocking.
            fcntl(ours[i], F_SETFL, fcntl(ours[i], F_GETFL) | O_NONBLOCK);
            *given[i] = theirs[i];
            break;
        }
        }
    }
    const pid_t pid = error == 0 ? start(run, error) : -1;
    if (null >= 0) close(null);
    // The parent's copies of the child's ends must go: while a write end stayed open here, Out and
    // Err would not reach end of file.
    for (int& fd : theirs) CloseFd(fd);
    if (pid < 0) {
        for (int& fd : ours) CloseFd(fd);
        return error;
    }
    if (options.OwnProcessGroup) setpgid(pid, pid);   // either side may be first
    Process = pid;
    Group = options.OwnProcessGroup;
    Reaped = false;
    In = ours[0];
    Out = ours[1];
    Err = ours[2];
    // Readable once the child ends, so that a wait needs no polling.
    Exit = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return 0;
}

// data is cut to what the pipe did not take, on failure too. A full pipe counts as success with
// bytes left, so the caller waits for room and offers the rest.
int TChild::Offer(std::string_view& data) {
    if (In < 0) return EPIPE;
    std::size_t done = 0;   // SIGPIPE held back: a reader gone is EPIPE
    const int err = SysWrite(In, data.data(), data.size(), done);
    data.remove_prefix(done);
    return err == EAGAIN || err == EWOULDBLOCK ? 0 : err;
}

void TChild::CloseInput() { CloseFd(In); }

// Reads until the pipe is empty or ends. Without a sink the bytes are dropped but still read, so
// that the child does not stall on a full pipe.
void TChild::Drain(int& fd, const TChildSink& sink) {
    char buffer[65536];
    while (fd >= 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (sink) sink(std::string_view(buffer, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        CloseFd(fd);   // its end, or a failure that will not mend
    }
}

bool TChild::Step(int ms, const TChildSink& onOut, const TChildSink& onErr, bool wantRoom, int extraFd) {
    pollfd fds[5];
    int count = 0;
    auto add = [&](int fd, short events) {
        if (fd >= 0) fds[count++] = {fd, events, 0};
    };
    add(Out, POLLIN);
    add(Err, POLLIN);
    if (wantRoom) add(In, POLLOUT);
    add(extraFd, POLLIN);
    if (!Reaped) add(Exit, POLLIN);
    // Without a descriptor for its end the wait is kept short, to see it soon.
    if (Exit < 0 && !Reaped) ms = std::min(ms, 20);
    if (poll(fds, static_cast<nfds_t>(count), ms) < 0 && errno != EINTR) return Out >= 0 || Err >= 0;
    Drain(Out, onOut);
    Drain(Err, onErr);
    return Out >= 0 || Err >= 0;
}

bool TChild::Ended(TRunResult& result) {
    if (!Started()) return result.Error = ECHILD, true;
    if (!Reaped) {
        int status = 0;
        pid_t got;
        while ((got = waitpid(Process, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (got == 0) return false;
        Result = got < 0 ? TRunResult{errno, false, 0, 0} : FromStatus(status);
        // Once reaped, the id no longer belongs to this child and a second waitpid would fail, so
        // later calls answer from Result.
        Reaped = true;
        CloseFd(Exit);
    }
    result = Result;
    return true;
}

// Blocks without reading the pipes: a child that fills its output pipe would wait for a reader
// while this waits for it. RunChild drains as it waits.
TRunResult TChild::Wait() {
    if (Started() && !Reaped) {
        Result = WaitProgram(Process);
        Reaped = true;
        CloseFd(Exit);
    }
    TRunResult result;
    Ended(result);
    return result;
}

// Asks with SIGTERM, waits up to graceMs, then kills. A child that had already ended gets no
// signal and its result is returned as it is.
TRunResult TChild::Stop(int graceMs) {
    TRunResult result;
    if (!Started() || Ended(result)) return result;
    kill(Group ? -Process : Process, SIGTERM);
    const auto until = Clock::now() + std::chrono::milliseconds(graceMs);
    while (!Ended(result) && Clock::now() < until) {
        pollfd fd{Exit, POLLIN, 0};
        if (Exit >= 0) poll(&fd, 1, MsUntil(until));
        else usleep(10000);
    }
    if (!Ended(result)) kill(Group ? -Process : Process, SIGKILL);
    if (Group) kill(-Process, SIGKILL);   // what it started and left behind
    return Wait();
}

TChildRun RunChild(TChild& child, const TChildLoop& loop) {
    TChildRun run;
    std::string_view input = loop.Input;
    const bool signals = CatchingEndingSignals();
    // At least 1: with 0 the next tick would be due at once and the loop would spin without
    // waiting.
    const int tickMs = std::max(loop.TickMs, 1);
    auto next = Clock::now() + std::chrono::milliseconds(tickMs);
    const auto deadline = Clock::now() + std::chrono::milliseconds(loop.DeadlineMs);
    TRunResult result;
    for (;;) {
        if (signals && EndingSignal() != 0) {
            run.EndingSignal = EndingSignal();
            result = child.Stop();
            break;
        }
        if (loop.Going && !loop.Going()) {
            run.Abandoned = true;
            result = child.Stop();
            break;
        }
        if (loop.DeadlineMs > 0 && Clock::now() >= deadline) {
            run.TimedOut = true;
            result = child.Stop();
            break;
        }
        if (Clock::now() >= next) {
            if (loop.OnTick) loop.OnTick();
            next = Clock::now() + std::chrono::milliseconds(tickMs);
        }
        if (child.InFd() >= 0 && !input.empty() && run.InputError == 0) run.InputError = child.Offer(input);
        // Closing gives the child its end of input; one that reads to the end, such as cat, would
        // not finish otherwise. With no input at all this happens in the first pass.
        if (child.InFd() >= 0 && (input.empty() || run.InputError != 0)) child.CloseInput();
        // Ended comes before the last Step: once the child is gone, what it wrote is already in
        // the pipes, and a wait of 0 drains it without holding on for a grandchild that keeps a
        // pipe open.
        if (child.Ended(result)) {
            child.Step(0, loop.OnOut, loop.OnErr);   // what it wrote before it ended
            break;
        }
        // Sleeps until the nearer of tick and deadline: with 50 ms to the tick and 30 to the
        // deadline it waits 30.
        int wait = MsUntil(next);
        if (loop.DeadlineMs > 0) wait = std::min(wait, MsUntil(deadline));
        child.Step(wait, loop.OnOut, loop.OnErr, child.InFd() >= 0, signals ? EndingSignalPipe() : -1);
    }
    if (!input.empty() && run.InputError == 0) run.InputError = EPIPE;   // it ended without reading it all
    // Copies the base part alone, so the EndingSignal, Abandoned, TimedOut and InputError set
    // above stay.
    static_cast<TRunResult&>(run) = result;
    return run;
}

TRunResult RunProgram(const std::vector<std::string>& argv, const TRunOptions& options) {
    TChildOptions streams;
    TChildStream* each[3] = {&streams.In, &streams.Out, &streams.Err};
    const int fds[3] = {options.StdIn, options.StdOut, options.StdErr};
    for (int i = 0; i < 3; ++i)
        if (fds[i] >= 0) *each[i] = {TChildStream::Given, fds[i]};
    streams.MemoryLimit = options.MemoryLimit;
    streams.OwnProcessGroup = options.OwnProcessGroup;
    streams.DieWithParent = options.DieWithParent;
    TChild child;
    if (const int error = child.Start(argv, streams)) {
        TRunResult result;
        result.Error = error;
        return result;
    }
    return child.Wait();
}

TChildResult RunInChild(const std::function<int(const TSendMessage& send)>& work,
                        const std::function<void(std::string_view message)>& onMessage,
                        const std::function<void()>& onTick, int tickMs, const std::string& tempDir) {
    TChildResult result;
    const bool caught = CatchingEndingSignals();
    // Must come before RunChild, which looks once whether signals are caught; caught remembers the
    // earlier state, so that a caller's own catching is left on.
    CatchEndingSignals();
    TChildOptions options;
    options.Out.Kind = TChildStream::Pipe;   // the messages, each a 4-byte length and its bytes
    options.OwnProcessGroup = true;
    TChild child;
    const int error = child.StartWork(
        [&] {
            // Runs after the fork, so the parent's TMPDIR stays as it was.
            setenv("TMPDIR", tempDir.c_str(), 1);
            return work([](std::string_view m) {
                const uint32_t length = static_cast<uint32_t>(m.size());
                std::string frame(reinterpret_cast<const char*>(&length), 4);
                frame.append(m);
                WriteAll(1, frame.data(), frame.size());
            });
        },
        options);
    if (error != 0) {
        result.Error = std::strerror(error);
    } else {
        std::string buffer;
        TChildLoop loop;
        loop.TickMs = tickMs;
        loop.OnTick = onTick;
        loop.OnOut = [&](std::string_view bytes) {
            buffer.append(bytes);
            std::size_t at = 0;
            // A read may cut a frame anywhere, so only whole ones are handed on. With 10 bytes
            // buffered and a first length of 3, one message takes 7 bytes and the last 3 stay for
            // the next call.
            while (buffer.size() - at >= 4) {
                uint32_t length = 0;
                std::memcpy(&length, buffer.data() + at, 4);
                if (buffer.size() - at - 4 < length) break;
                if (onMessage) onMessage(std::string_view(buffer).substr(at + 4, length));
                at += 4 + length;
            }
            buffer.erase(0, at);
        };
        const TChildRun run = RunChild(child, loop);
        result.Signal = run.EndingSignal;
        // -1 when the child's end could not be learned; a child ended by SIGTERM (15) gives 143.
        result.Code = run.Error != 0 ? -1 : run.Signalled ? 128 + run.Signal : run.Code;
    }
    if (!caught) ReleaseEndingSignals();
    return result;
}

}   // namespace dos

// SPDX-License-Identifier: MIT
// A child process and its pipes: the one way the reader and its tools start
// a program (argv, exec'd directly; only a "|command" print target names
// /bin/sh -c itself) or a piece of work of their own in a fork. Its
// standard input, output and error are each inherited, /dev/null, a given
// descriptor or a pipe to us. The child leads a process group of its own
// when asked, so that stopping it ends what it started too.
//
// Two ways to drive it. RunChild is the blocking loop: it feeds the input,
// reads both outputs as they come (so neither pipe can fill and stall the
// child), calls a tick at a steady pace, keeps a deadline, and, while the
// ending signals (endingsignals.h) are caught, stops the child's group when
// one comes. Or step by step, for a caller that must keep its own loop going
// (the printer keeps the clock and the keyboard alive): Offer writes what
// the input pipe takes now and says what is left, Step waits a bounded time
// for the pipes, Ended asks without waiting.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/process/runprogram.h"

namespace dos {

struct TChildStream {
    enum TKind { Inherit, Null, Pipe, Given } Kind = Inherit;
    int Fd = -1;   // for Given: the descriptor the child gets (the caller keeps it)
};

struct TChildOptions {
    TChildStream In, Out, Err;
    uint64_t MemoryLimit = 0;   // RLIMIT_AS of the child in bytes, 0: none
    bool OwnProcessGroup = false;
    bool DieWithParent = false;   // killed when the process that started it ends, however
};

using TChildSink = std::function<void(std::string_view bytes)>;

class TChild {
public:
    TChild() = default;
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    // A child still running is stopped (Stop) and reaped.
    ~TChild();

    // 0, or the errno it did not start for (ENOENT for a program not found).
    int Start(const std::vector<std::string>& argv, const TChildOptions& options);
    // Runs work in a fork of this process; its result (0-255) is the exit code.
    int StartWork(const std::function<int()>& work, const TChildOptions& options);

    pid_t Pid() const { return Process; }
    bool Started() const { return Process > 0; }
    // Our ends of its pipes (non-blocking), -1 for none or closed.
    int InFd() const { return In; }
    int OutFd() const { return Out; }
    int ErrFd() const { return Err; }

    // Writes what the input pipe takes now from the front of data, which is
    // left holding the rest. 0, or the errno of the failure (EPIPE once the
    // child no longer reads).
    int Offer(std::string_view& data);
    void CloseInput();
    // Waits at most ms for output, for room in the input pipe (wantRoom) or
    // for extraFd to become readable, and hands what the outputs give to the
    // sinks. False once both outputs are closed (or there were none).
    bool Step(int ms, const TChildSink& onOut, const TChildSink& onErr, bool wantRoom = false, int extraFd = -1);
    // True, with result filled, once the child has ended (reaped then).
    bool Ended(TRunResult& result);
    TRunResult Wait();
    // SIGTERM to its group (or to it), SIGKILL after graceMs, then reaped.
    TRunResult Stop(int graceMs = 2000);

private:
    int Launch(const std::function<pid_t(const TRunOptions&, int&)>& fork, const TChildOptions& options);
    void Drain(int& fd, const TChildSink& sink);
    void CloseAll();

    pid_t Process = -1;
    bool Group = false;
    int In = -1, Out = -1, Err = -1;
    int Exit = -1;   // a descriptor that is readable once it ended, -1 for none
    bool Reaped = false;
    TRunResult Result;
};

struct TChildLoop {
    std::string Input;   // written to a piped input, which is then closed
    TChildSink OnOut, OnErr;   // the bytes of piped outputs
    std::function<void()> OnTick;   // every TickMs while it runs
    int TickMs = 100;
    int DeadlineMs = 0;   // stopped when it runs longer, 0: no deadline
    std::function<bool()> Going;   // asked each round: false stops it (Abandoned)
};

struct TChildRun : TRunResult {
    int EndingSignal = 0;   // an ending signal came and stopped it
    bool TimedOut = false;   // the deadline stopped it
    bool Abandoned = false;   // Going said no and it was stopped
    int InputError = 0;   // errno of writing its input (EPIPE: it did not read it all)
};

// Runs a started child to its end as the header says.
TChildRun RunChild(TChild& child, const TChildLoop& loop);

// Work in a child at start-up, for a long task that an ending signal must
// be able to stop with everything it started (a converter run by the work,
// say): the work runs in a process group of its own with TMPDIR set to
// tempDir, and what it sends arrives whole and in order at onMessage. An
// ending signal to us while it runs stops the group (SIGTERM, SIGKILL after
// two seconds) and is returned. Not for use while the terminal is taken:
// the work must not read or write the terminal.
using TSendMessage = std::function<void(std::string_view message)>;

struct TChildResult {
    int Code = -1;   // the work's result (128 + the signal when the child itself was killed)
    int Signal = 0;   // the ending signal that came to us and stopped the work, else 0
    std::string Error;   // the child could not be started (then Code is -1)
};

TChildResult RunInChild(const std::function<int(const TSendMessage& send)>& work,
                        const std::function<void(std::string_view message)>& onMessage,
                        const std::function<void()>& onTick, int tickMs, const std::string& tempDir);

}   // namespace dos

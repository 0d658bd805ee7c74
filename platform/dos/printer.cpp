// SPDX-License-Identifier: MIT
// The printer output on a device, a file or a pipe into a command.
#include "platform/dos/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"
#include "platform/dos/printertarget.h"
#include "platform/dos/process/child.h"

namespace dos {
namespace {

using Clock = std::chrono::steady_clock;

// Starts /bin/sh -c command reading from a new pipe (ours non-blocking).
// The command's output goes to /dev/null so it cannot write over the screen.
int SpawnPipe(const std::string& command, std::unique_ptr<TChild>& child) {
    child = std::make_unique<TChild>();
    TChildOptions options;
    options.In.Kind = TChildStream::Pipe;
    options.Out.Kind = options.Err.Kind = TChildStream::Null;
    return child->Start({"/bin/sh", "-c", command}, options);
}

// Opens a device or file for writing. Non-blocking at first, so a printer
// that is switched off does not refuse the open or hold up the start.
int OpenForWriting(const std::string& path, int& fd) {
    // And it stays so: a write takes what the target takes now.
    if (int err = SysOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK, fd)) return err;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        fd = -1;
        return EISDIR;
    }
    return 0;
}

pc::TPrinterTarget KindOf(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return pc::ptNone;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return pc::ptDevice;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return pc::ptPipe;
    return pc::ptFile;
}

}   // namespace

TPrinterOut PrinterOut;

TPrinterOut::~TPrinterOut() {
    if (Fd >= 0 && !Runner) close(Fd);   // a command's pipe goes with it
}

int TPrinterOut::OpenTarget() {
    std::string target = GetEnv("READER_LPT1");
    if (target.empty()) target = DefaultPrinterTarget();
    int err = 0;
    PipeCommand.clear();
    Name = target;
    if (!target.empty() && target[0] == '|') {
        PipeCommand = target.substr(1);   // started by a job's first byte
        Target = pc::ptPipe;
        pc::SetPrinterTarget(0, Target, -1);
        return 0;
    } else if (!target.empty()) {
        err = OpenForWriting(target, Fd);
    }
    Target = Fd >= 0 ? KindOf(Fd) : pc::ptNone;
    pc::SetPrinterTarget(0, Target, Fd);
    return err;
}

int TPrinterOut::Open() {
    Close();
    // Not asked about at the prompt: a job opens it again and reports why not.
    const int err = OpenTarget();
    return ErrorFromErrno(err, Name);
}

int TPrinterOut::StartJob() {
    Started = false;
    if (Fd >= 0 || !PipeCommand.empty()) return 0;
    return OpenTarget();
}

int TPrinterOut::Reach() {
    if (!PipeCommand.empty()) {
        // Once a job: a retry writes to the same command, or fails with it.
        if (!Started) {
            Started = true;
            if (const int err = SpawnPipe(PipeCommand, Runner)) return err;
            Fd = Runner->InFd();
        }
        return Fd >= 0 ? 0 : EPIPE;
    }
    if (Fd >= 0) return 0;
    if (const int err = OpenTarget()) return err;
    return Fd >= 0 ? 0 : ENODEV;
}

bool TPrinterOut::TakesNoData() const { return AskCriticalText("The printer target " + Name + " takes no data"); }

int TPrinterOut::Push(const void* buf, std::size_t count, std::size_t& done) {
    auto moved = Clock::now();
    for (;;) {
        const std::size_t before = done;
        const int err = SysWrite(Fd, buf, count, done, Target != pc::ptFile);
        if (err == 0) return 0;
        if (err != EAGAIN && err != EWOULDBLOCK) return err;
        if (done > before) moved = Clock::now();
        else if (Clock::now() - moved >= std::chrono::milliseconds(NoDataMs)) return ETIMEDOUT;
        pollfd ready{Fd, POLLOUT, 0};
        poll(&ready, 1, BusyStepMs);
        if (!KeepBusy()) return ECANCELED;
    }
}

int TPrinterOut::Write(const void* buf, std::size_t count) {
    std::size_t done = 0;   // a retry goes on from what was written
    for (;;) {
        int err = Reach();
        if (err == 0) err = Push(buf, count, done);
        if (err == 0) return deOk;
        NoteError(err);
        Fault = err;
        if (err == ECANCELED) return dePrinterWriteFault;
        if (!(err == ETIMEDOUT ? TakesNoData() : AskCritical(dePrinterWriteFault))) return dePrinterWriteFault;
    }
}

int TPrinterOut::EndJob() {
    if (!Runner) return 0;
    Runner->CloseInput();
    Fd = -1;
    TRunResult run;
    for (bool ended = false; !ended;) {
        const auto closed = Clock::now();
        bool going = true;   // false once Esc was pressed
        while (!(ended = Runner->Ended(run)) && going && Clock::now() - closed < std::chrono::milliseconds(NoDataMs)) {
            Runner->Step(BusyStepMs, {}, {});
            going = KeepBusy();
        }
        if (!ended && (!going || !TakesNoData())) {
            run = Runner->Stop();   // Cancel: SIGTERM, then SIGKILL
            ended = true;
        }
    }
    Runner.reset();
    Started = false;
    return run.Signalled ? 128 + run.Signal : run.Code;
}

void TPrinterOut::Drop() {
    if (Runner) Runner->Stop();   // it ends with the job it failed
    else if (Fd >= 0) close(Fd);
    Runner.reset();
    Fd = -1;
    Started = false;
}

void TPrinterOut::AbandonJob() {
    Drop();
    if (!PipeCommand.empty()) return;   // started anew by the next job's first byte
    Target = pc::ptNone;
    pc::SetPrinterTarget(0, pc::ptNone, -1);
}

int TPrinterOut::Close() {
    int code = deOk;
    Started = false;
    if (Fd >= 0 && !Runner && close(Fd) != 0 && errno != EINTR) code = ErrorFromErrno(errno);
    Fd = -1;
    if (Runner) EndJob();
    PipeCommand.clear();
    Target = pc::ptNone;
    pc::SetPrinterTarget(0, pc::ptNone, -1);
    return code;
}

}   // namespace dos

// The printer output on a device, a file or a pipe into a command.
#include "platform/dos/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"
#include "platform/dos/printertarget.h"
#include "platform/dos/process/runprogram.h"

namespace dos {
namespace {

// Starts /bin/sh -c command reading from a new pipe; the write end in fd.
// The command's output goes to /dev/null so it cannot write over the screen.
int SpawnPipe(const std::string& command, int& fd, int& child) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return errno;
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    TRunOptions options;
    options.StdIn = ends[0];
    options.StdOut = options.StdErr = null;
    int err = null < 0 ? errno : 0;
    const pid_t pid = err ? -1 : StartProgram({"/bin/sh", "-c", command}, options, err);
    if (null >= 0) close(null);
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        return err;
    }
    fd = ends[1];
    child = pid;
    return 0;
}

// Opens a device or file for writing. Non-blocking at first, so a printer
// that is switched off does not refuse the open or hold up the start.
int OpenForWriting(const std::string& path, int& fd) {
    if (int err = SysOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK, fd)) return err;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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

}  // namespace

TPrinterOut PrinterOut;

TPrinterOut::~TPrinterOut() {
    // No wait for a pipe's command here: one that never ends must not hold
    // up the exit. It reads the end of its input and finishes on its own.
    if (Fd >= 0) close(Fd);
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
    if (Fd >= 0 || Target == pc::ptPipe) return 0;
    return OpenTarget();
}

int TPrinterOut::Reach() {
    if (Fd >= 0) return 0;
    if (Target == pc::ptPipe) return SpawnPipe(PipeCommand, Fd, Child);
    if (const int err = OpenTarget()) return err;
    return Fd >= 0 ? 0 : ENODEV;
}

int TPrinterOut::Reap() {
    if (Child <= 0) return 0;
    const TRunResult run = WaitProgram(Child);
    Child = -1;
    return run.Signalled ? 128 + run.Signal : run.Code;
}

int TPrinterOut::Write(const void* buf, std::size_t count) {
    std::size_t done = 0;   // a retry goes on from what was written
    for (;;) {
        int err = Reach();
        if (err == 0) err = SysWrite(Fd, buf, count, done, Target != pc::ptFile);
        if (err == 0) return deOk;
        if (err == EPIPE && Child > 0) {
            // The command has gone: a retry starts it again.
            close(Fd);
            Fd = -1;
            Reap();
        }
        NoteError(err);
        Fault = err;
        if (!AskCritical(dePrinterWriteFault)) return dePrinterWriteFault;
    }
}

int TPrinterOut::EndJob() {
    if (Target != pc::ptPipe || Fd < 0) return 0;
    close(Fd);
    Fd = -1;
    return Reap();
}

void TPrinterOut::AbandonJob() {
    if (Fd >= 0) close(Fd);
    Fd = -1;
    Reap();
    if (Target == pc::ptPipe) return;   // started anew by the next job's first byte
    Target = pc::ptNone;
    pc::SetPrinterTarget(0, pc::ptNone, -1);
}

int TPrinterOut::Close() {
    int code = deOk;
    if (Fd >= 0 && close(Fd) != 0 && errno != EINTR) code = ErrorFromErrno(errno);
    Fd = -1;
    Reap();
    PipeCommand.clear();
    Target = pc::ptNone;
    pc::SetPrinterTarget(0, pc::ptNone, -1);
    return code;
}

}  // namespace dos

// The printer output on a device, a file or a pipe into a command.
#include "platform/dos/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"

extern char** environ;

namespace dos {
namespace {

// Starts /bin/sh -c command reading from a new pipe; the write end in fd.
int SpawnPipe(const std::string& command, int& fd, int& child) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &pipeSignal);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    const int err = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    if (err != 0) {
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
    const std::string target = GetEnv("READER_LPT1");
    int err = 0;
    PipeCommand.clear();
    if (!target.empty() && target[0] == '|') {
        PipeCommand = target.substr(1);   // started by a job's first byte
        Target = pc::ptPipe;
        pc::SetPrinterTarget(0, Target, -1);
        return 0;
    } else if (!target.empty()) {
        err = OpenForWriting(target, Fd);
    } else {
        for (const char* device : {"/dev/lp0", "/dev/usb/lp0"}) {
            if (OpenForWriting(device, Fd) == 0) break;
        }
    }
    Target = Fd >= 0 ? KindOf(Fd) : pc::ptNone;
    pc::SetPrinterTarget(0, Target, Fd);
    return err;
}

int TPrinterOut::Open() {
    Close();
    const std::string target = GetEnv("READER_LPT1");
    const bool device = target.empty() || target[0] == '|' || IsDevicePath(target);
    return RunChecked([&] { return OpenTarget(); }, device, dePrinterWriteFault,
                      [&](int err) { return ErrorFromErrno(err, target); });
}

int TPrinterOut::Reach() {
    if (Fd >= 0) return 0;
    if (Target != pc::ptPipe && OpenTarget() != 0) return ENODEV;
    if (Target == pc::ptPipe) return SpawnPipe(PipeCommand, Fd, Child);
    return Fd >= 0 ? 0 : ENODEV;
}

int TPrinterOut::Reap() {
    if (Child <= 0) return 0;
    int status = 0;
    while (waitpid(Child, &status, 0) < 0 && errno == EINTR) {
    }
    Child = -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
}

int TPrinterOut::Write(const void* buf, std::size_t count) {
    std::size_t done = 0;   // a retry goes on from what was written
    return RunChecked(
        [&] {
            if (int err = Reach()) return err;
            const int err = SysWrite(Fd, buf, count, done, Target != pc::ptFile);
            if (err == EPIPE && Child > 0) {
                // The command has gone: a retry starts it again.
                close(Fd);
                Fd = -1;
                Reap();
            }
            return err;
        },
        Target != pc::ptFile, dePrinterWriteFault,
        [](int) { return deWriteFault; });
}

int TPrinterOut::EndJob() {
    if (Target != pc::ptPipe || Fd < 0) return 0;
    close(Fd);
    Fd = -1;
    return Reap();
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

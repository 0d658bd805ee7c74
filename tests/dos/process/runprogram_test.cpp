// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/process/runprogram.h"
#include "tests/dos/tempdir.h"

namespace {

using dos::RunProgram;
using dos::TRunOptions;
using dos::TRunResult;

// Checks that a program is started with the descriptors, limits, process group and signal state it
// was asked to have, and that its end is reported correctly. Most tests run a small shell script
// through Sh and let the script report what it sees, by its output or its exit code. Several
// change descriptors, signal handlers or timers of the test process itself, and these must be put
// back before the next test runs.
class RunProgramTest : public TTempDirTest {};

TRunResult Sh(const std::string& script, const TRunOptions& options = {}) {
    return RunProgram({"sh", "-c", script}, options);
}

// Error tells a program that could not be started from one that ran. A normal exit fills Code,
// while death by a signal leaves Code at 0 and sets Signalled and Signal.
TEST_F(RunProgramTest, ExitCodesSignalsAndPrograms) {
    struct Case {
        std::vector<std::string> Argv;
        int Error, Code, Signal;
    } cases[] = {
        {{"true"}, 0, 0, 0},
        {{"sh", "-c", "exit 42"}, 0, 42, 0},
        {{"sh", "-c", "kill -TERM $$"}, 0, 0, SIGTERM},
        {{"no-such-program-here"}, ENOENT, 0, 0},
        {{"/no/such/dir/prog"}, ENOENT, 0, 0},
        {{"/etc/passwd"}, EACCES, 0, 0},
        {{}, ENOENT, 0, 0},
    };
    for (const Case& c : cases) {
        const TRunResult r = RunProgram(c.Argv);
        const std::string name = c.Argv.empty() ? "(none)" : c.Argv[0];
        EXPECT_EQ(r.Error, c.Error) << name;
        EXPECT_EQ(r.Code, c.Code) << name;
        EXPECT_EQ(r.Signalled, c.Signal != 0) << name;
        EXPECT_EQ(r.Signal, c.Signal) << name;
    }
}

TEST_F(RunProgramTest, StandardDescriptorsAndNoOthers) {
    WriteFile("in", "hello\n");
    const int in = open("in", O_RDONLY | O_CLOEXEC);
    const int out = open("out", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A descriptor left open without close-on-exec must still not reach it.
    ASSERT_EQ(dup2(out, 57), 57);
    TRunOptions options;
    options.StdIn = in;
    options.StdOut = out;
    // Output and errors share one open file and so one offset, which keeps the lines in order
    // instead of overwriting each other.
    options.StdErr = out;
    const TRunResult r = Sh("cat; echo err >&2; [ ! -e /proc/$$/fd/57 ] || echo leaked", options);
    close(57);
    close(in);
    close(out);
    EXPECT_EQ(r.Error, 0);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(ReadFile("out"), "hello\nerr\n");
}

// Copying 1 onto 0 and then 0 onto 1 would lose the pipe, as the first copy overwrites it. The
// descriptors have to be saved aside before either is replaced.
TEST_F(RunProgramTest, SwappedStandardDescriptors) {
    // The child's input is this process's stdout and the other way round.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int savedIn = dup(0), savedOut = dup(1);
    dup2(ends[1], 0);   // 0 now writes into the pipe
    // The file is empty, so cat ends at once and the pipe receives just the 4 bytes of "out" and
    // its newline.
    const int file = open("swapped", O_RDONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
    TRunOptions options;
    options.StdIn = 1;
    options.StdOut = 0;
    const TRunResult r = Sh("cat; echo out", options);
    // Standard input and output go back before any check, so that a failure message reaches the
    // real output.
    dup2(savedIn, 0);
    dup2(savedOut, 1);
    close(savedIn);
    close(savedOut);
    close(file);
    // With the last write end closed, the read below gives 0 instead of blocking if the child
    // wrote nothing.
    close(ends[1]);
    char buf[16] = {};
    EXPECT_EQ(read(ends[0], buf, sizeof buf), 4);
    close(ends[0]);
    EXPECT_EQ(r.Code, 0);
    EXPECT_STREQ(buf, "out\n");
}

TEST_F(RunProgramTest, MemoryLimitAndProcessGroup) {
    const int out = open("out", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    TRunOptions options;
    options.StdOut = out;
    options.MemoryLimit = 256u << 20;
    options.OwnProcessGroup = true;
    // ulimit -v counts in KiB, so 256 MiB reads as 262144. The fifth field of the stat file is the
    // process group, which equals the shell's own pid when it leads the group.
    const TRunResult r = Sh("ulimit -v; set -- $(cat /proc/$$/stat); [ \"$5\" = $$ ] && echo leader", options);
    close(out);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(ReadFile("out"), "262144\nleader\n");
    // A run without options is unlimited, so the earlier limit did not stick to this process. The
    // tests must themselves be started without such a limit.
    EXPECT_EQ(Sh("[ \"$(ulimit -v)\" = unlimited ]").Code, 0);
}

TEST_F(RunProgramTest, SignalsAtDefaultInTheChild) {
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    // An ignored signal stays ignored across exec, so the child has to have it set back to default
    // explicitly.
    sigaction(SIGPIPE, &ignore, &saved);
    // With SIGPIPE left ignored, yes would see EPIPE and exit 1 instead.
    const TRunResult r = Sh("s=$( { (yes; echo $? >&3) | head -c 1 >/dev/null; } 3>&1 ); exit $((s - 128))");
    sigaction(SIGPIPE, &saved, nullptr);
    // The shell reports yes's death by signal 13 as 141, and the script takes off 128 to give 13.
    EXPECT_EQ(r.Code, SIGPIPE);
}

// The handler does nothing but has to exist: an ignored signal would not interrupt the wait.
void Tick(int) {}

TEST_F(RunProgramTest, InterruptedWaitIsRetried) {
    struct sigaction tick {
    }, saved{};
    tick.sa_handler = Tick;   // no SA_RESTART: every tick interrupts the wait
    sigemptyset(&tick.sa_mask);
    sigaction(SIGALRM, &tick, &saved);
    const itimerval every5ms{{0, 5000}, {0, 5000}};
    setitimer(ITIMER_REAL, &every5ms, nullptr);
    const TRunResult r = Sh("sleep 0.3; exit 5");
    const itimerval off{};
    // The timer stops before the old handler returns, as a tick at the default action would end
    // the test process.
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &saved, nullptr);
    EXPECT_EQ(r.Error, 0);
    EXPECT_EQ(r.Code, 5);
}

TEST_F(RunProgramTest, AChildAlreadyGoneIsAnErrorNotAWaitForever) {
    // SIGCHLD ignored: the system reaps the child itself and waitpid gives
    // ECHILD. A wait that went round again would never end: alarm ends it.
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &saved);
    alarm(10);
    const TRunResult r = Sh("exit 3");
    // A process is not its own child, so there is nothing to wait for.
    const TRunResult none = dos::WaitProgram(getpid());
    // To waitpid, 0 means any child in the caller's group, not one program.
    const TRunResult zero = dos::WaitProgram(0);
    alarm(0);
    sigaction(SIGCHLD, &saved, nullptr);
    EXPECT_EQ(r.Error, ECHILD);
    EXPECT_EQ(none.Error, ECHILD);
    EXPECT_EQ(zero.Error, ECHILD);
}

}   // namespace

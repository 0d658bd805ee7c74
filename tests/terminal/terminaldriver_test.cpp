// SPDX-License-Identifier: MIT
// The terminal driver in a real pseudo-terminal: a forked child runs it and
// tells the parent over a pipe what it decoded; the parent plays the
// terminal, reading everything the driver writes.
#include "platform/terminal/terminaldriver.h"

#include <gtest/gtest.h>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pty.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "platform/pc/video.h"
#include "platform/tv/system/event.h"

namespace {

int ReportFd = -1;

// The attributes that the SGR sequences right before the first glyph g set,
// as their parameters joined by ';' (resets left out): "97;44" for both
// ESC [ 97 m ESC [ 44 m and ESC [ 97 ; 44 m.
std::string SgrBefore(const std::string& out, const std::string& g) {
    std::size_t end = out.find(g);
    if (end == std::string::npos) return "(not drawn)";
    std::vector<std::string> params;
    while (end >= 3 && out[end - 1] == 'm') {
        const std::size_t start = out.rfind("\033[", end - 1);
        if (start == std::string::npos) break;
        const std::string body = out.substr(start + 2, end - 1 - start - 2);
        if (body.find_first_not_of("0123456789;") != std::string::npos) break;
        std::vector<std::string> these;
        std::size_t p = 0;
        for (;;) {
            const std::size_t q = body.find(';', p);
            std::string one = body.substr(p, q == std::string::npos ? std::string::npos : q - p);
            if (!one.empty() && one != "0") these.push_back(one);
            if (q == std::string::npos) break;
            p = q + 1;
        }
        params.insert(params.begin(), these.begin(), these.end());
        end = start;
    }
    std::string joined;
    for (const std::string& one : params) joined += (joined.empty() ? "" : ";") + one;
    return joined;
}

void Report(const char* format, ...) {
    char line[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    line[n] = '\n';
    if (write(ReportFd, line, n + 1) < 0) _exit(3);
}

// The child: start the driver, show a cell, then say what each input is.
// 'a' changes one cell, 'f' fills the whole screen, 'c' shows a block
// cursor and 'v' hides it, 'b' beeps, 's' stops and starts the driver,
// 'w' works for 5 s without waiting for input, Ctrl-C crashes, Alt-X ends.
[[noreturn]] void RunDriver() {
    TTerminalDriver driver;
    driver.Start();
    Report("start %d %d %d %d", pc::ScreenWidth(), pc::ScreenHeight(), driver.Colors(), pc::VideoMode());
    pc::CellAt(0, 0) = {0x01, 0x1F};
    pc::CellAt(1, 0) = {0x9D, 0x70};   // a yen sign, which no banner of the test holds
    driver.Flush();
    Report("flushed");
    for (;;) {
        TRawInput in;
        if (!driver.WaitInput(in, 5000)) {
            Report("timeout");
            break;
        }
        if (in.Kind == TRawInput::Hangup) {
            Report("hangup %d", in.KeyCode);
            // Later waits say it again, after their time-out.
            const bool again = driver.WaitInput(in, 20);
            Report("again %d", again && in.Kind == TRawInput::Hangup);
            break;
        }
        if (in.Kind == TRawInput::Resize) {
            driver.Flush();
            Report("resize %d %d", pc::ScreenWidth(), pc::ScreenHeight());
        } else if (in.Kind == TRawInput::MouseDown) {
            Report("down %d %d %d", in.Where.X, in.Where.Y, in.Buttons);
        } else if (in.Kind == TRawInput::Key) {
            Report("key %04X", in.KeyCode);
            if (in.KeyCode == kbAltX) break;
            if (in.KeyCode == 0x1F73) {   // 's': give the terminal back and take it again, as around a shell
                driver.Stop();
                Report("suspended");
                driver.Start();
            }
            if (in.KeyCode == 0x1E61) pc::CellAt(5, 5) = {'Z', 0x4E};
            if (in.KeyCode == 0x2E63) driver.SetCursor(3, 4, true, true);
            if (in.KeyCode == 0x2F76) driver.SetCursor(3, 4, false, false);
            if (in.KeyCode == 0x3062) driver.Beep();
            if (in.KeyCode == 0x2E03) abort();   // Ctrl-C: crash here
            if (in.KeyCode == 0x1177) {   // 'w': long work, away from the input wait
                Report("working");
                // A signal cuts one sleep short, not the work.
                for (int i = 0; i < 500; ++i) usleep(10000);
            }
            if (in.KeyCode == 0x2166)
                for (int i = 0; i < pc::ScreenWidth() * pc::ScreenHeight(); ++i) pc::VideoMemory()[i] = {0xB1, 0x17};
            pc::FlushScreen();   // through the hook the driver registered
            Report("drawn");
        }
    }
    driver.Stop();
    driver.Stop();
    Report("stopped");
    _exit(0);
}

class DriverInPty : public ::testing::Test {
protected:
    // asJob: the driver as a shell's job. The pty's session leader plays the
    // shell and runs the driver in a process group of its own in the
    // foreground, so a stop signal stops it; the shell reports "job PID"
    // and each stop.
    void Launch(const char* term = "xterm-256color", bool asJob = false) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        std::fflush(nullptr);   // else the child writes what the parent had buffered to the pty
        Child = forkpty(&Master, nullptr, nullptr, &ws);
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            close(fds[0]);
            ReportFd = fds[1];
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);   // the crash test leaves no core file behind
            setenv("TERM", term, 1);
            setenv("LC_ALL", "C.UTF-8", 1);   // the glyphs as UTF-8, whatever the test's locale
            if (asJob) PlayShell();
            RunDriver();
        }
        close(fds[1]);
        Reports = fds[0];
        if (!asJob) return;
        const std::string job = Expect("job");
        Job = job.size() > 4 ? std::atoi(job.c_str() + 4) : -1;
    }

    // In the session leader: returns in the job, ends with the job's end.
    static void PlayShell() {
        std::fflush(nullptr);
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN);   // a background group taking the terminal
            tcsetpgrp(STDIN_FILENO, getpid());
            signal(SIGTTOU, SIG_DFL);
            return;
        }
        Report("job %d", job);
        int status = 0;
        while (waitpid(job, &status, WUNTRACED) == job) {
            if (WIFSTOPPED(status)) Report("job stopped %d", WSTOPSIG(status));
            else _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        _exit(4);
    }

    void TearDown() override {
        if (Job > 0) kill(Job, SIGKILL);
        if (Child > 0) {
            kill(Child, SIGKILL);
            waitpid(Child, nullptr, 0);
        }
        if (Master >= 0) close(Master);
        if (Reports >= 0) close(Reports);
    }

    // Reads what the driver writes until the child reports a line starting with want.
    std::string Expect(const std::string& want) {
        const int deadlineMs = 5000;
        for (int waited = 0; waited < deadlineMs;) {
            const std::size_t end = Lines.find('\n');
            if (end != std::string::npos) {
                std::string line = Lines.substr(0, end);
                Lines.erase(0, end + 1);
                if (line.rfind(want, 0) == 0) return line;
                continue;
            }
            pollfd fds[2] = {{Reports, POLLIN, 0}, {Master, POLLIN, 0}};
            if (poll(fds, Master >= 0 ? 2 : 1, 50) == 0) waited += 50;
            char buf[8192];
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = read(Reports, buf, sizeof buf);
                if (n <= 0) break;
                Lines.append(buf, n);
            }
            if (Master >= 0 && (fds[1].revents & POLLIN)) {
                const ssize_t n = read(Master, buf, sizeof buf);
                if (n > 0) Output.append(buf, n);
            }
        }
        ADD_FAILURE() << "no report starting with '" << want << "'";
        return "";
    }

    void Drain() {
        char buf[8192];
        pollfd fd{Master, POLLIN, 0};
        while (poll(&fd, 1, 20) > 0) {
            const ssize_t n = read(Master, buf, sizeof buf);
            if (n <= 0) break;
            Output.append(buf, n);
        }
    }

    // Takes what the driver wrote so far (its writes finish before it reports).
    std::string TakeOutput() {
        Drain();
        std::string out;
        out.swap(Output);
        return out;
    }

    // After the child ended: ready for the next Launch.
    void Relaunchable() {
        close(Master);
        close(Reports);
        Master = Reports = -1;
        Lines.clear();
        Output.clear();
    }

    // Waits until the child sleeps in poll (its wait for input), where an
    // ending signal is reported rather than ending it at once.
    bool ChildWaiting(pid_t pid = -1) {
        for (int i = 0; i < 500; ++i) {
            std::ifstream wchan("/proc/" + std::to_string(pid > 0 ? pid : Child) + "/wchan");
            std::string where;
            std::getline(wchan, where);
            if (where.find("poll") != std::string::npos) return true;
            usleep(2000);
        }
        return false;
    }

    void Send(const std::string& bytes) { ASSERT_EQ(write(Master, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }

    int ExitCode() {
        int status = 0;
        for (int i = 0; i < 500 && waitpid(Child, &status, WNOHANG) == 0; ++i) {
            Drain();
            usleep(10000);
        }
        Child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t Child = -1;
    pid_t Job = -1;   // the driver's process when launched as a job
    int Master = -1;
    int Reports = -1;
    std::string Lines, Output;
};

TEST_F(DriverInPty, StartsDecodesAndGivesTheTerminalBack) {
    Launch();
    // The size comes from the terminal, colours from terminfo, UTF-8 even without LANG.
    EXPECT_EQ(Expect("start"), "start 80 25 256 3");
    Expect("flushed");
    std::string shown = TakeOutput();
    EXPECT_NE(shown.find("\033[?1002h"), std::string::npos);
    EXPECT_NE(shown.find("\033[?1006h"), std::string::npos);
    EXPECT_NE(shown.find("\xe2\x98\xba"), std::string::npos) << "01h drawn as the smiley";
    EXPECT_EQ(SgrBefore(shown, "\xe2\x98\xba"), "97;44") << "1Fh: bright white on blue";

    Send("\033[15;5~");
    EXPECT_EQ(Expect("key"), "key 6200");
    Send("\033[<0;10;3M");
    EXPECT_EQ(Expect("down"), "down 9 2 1");
    Send("\033");   // a lone Esc comes after the delay, not never
    EXPECT_EQ(Expect("key"), "key 011B");

    Send("\033x");
    EXPECT_EQ(Expect("key"), "key 2D00");
    Expect("stopped");
    const std::string after = TakeOutput();
    EXPECT_NE(after.find("\033[?1002l"), std::string::npos);
    EXPECT_NE(after.find("\033[?1006l"), std::string::npos);
    EXPECT_EQ(after.find("\033[?1002h"), std::string::npos);
    EXPECT_EQ(ExitCode(), 0);

    // The terminal's modes are as before the driver: canonical input and echo.
    termios modes{};
    ASSERT_EQ(tcgetattr(Master, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
}

TEST_F(DriverInPty, SendsOnlyTheCellsThatChanged) {
    Launch();
    Expect("flushed");
    TakeOutput();
    Send("a");
    Expect("drawn");
    const std::string one = TakeOutput();
    EXPECT_NE(one.find('Z'), std::string::npos);
    // One cell with its colour, the cursor move, and ncurses putting the colours back.
    EXPECT_LT(one.size(), 60u);
    Send("a");   // nothing changed: nothing but perhaps a cursor move
    Expect("drawn");
    EXPECT_LT(TakeOutput().size(), 12u);
    Send("f");
    Expect("drawn");
    EXPECT_GT(TakeOutput().size(), 80u * 25u) << "a whole new screen is all sent";
    Send("\033x");
    Expect("stopped");
}

TEST_F(DriverInPty, CursorAndBell) {
    Launch();
    Expect("flushed");
    const std::string start = TakeOutput();
    EXPECT_NE(start.find("\033[?25l"), std::string::npos) << "hidden until a view asks for it";
    Send("c");
    Expect("drawn");
    const std::string shown = TakeOutput();
    EXPECT_NE(shown.find("\033[?12;25h"), std::string::npos) << "the block (very visible) form";
    Send("v");
    Expect("drawn");
    EXPECT_NE(TakeOutput().find("\033[?25l"), std::string::npos);
    Send("b");
    Expect("drawn");
    EXPECT_NE(TakeOutput().find('\a'), std::string::npos);
    Send("\033x");
    Expect("stopped");
    // The cursor is given back visible.
    EXPECT_NE(TakeOutput().find("\033[?25h"), std::string::npos);
}

TEST_F(DriverInPty, StopAndStartAgain) {
    Launch();
    Expect("flushed");
    TakeOutput();
    Send("s");
    Expect("drawn");
    const std::string out = TakeOutput();
    const std::size_t off = out.find("\033[?1002l");
    ASSERT_NE(off, std::string::npos);
    const std::size_t on = out.find("\033[?1002h", off);
    ASSERT_NE(on, std::string::npos);
    EXPECT_NE(out.find("\xe2\x98\xba", on), std::string::npos) << "the whole screen painted again: " << out.substr(on);
    Send("\033[1;5D");
    EXPECT_EQ(Expect("key"), "key 7300");
    Send("\033x");
    Expect("stopped");
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(DriverInPty, ResizeAndHangup) {
    Launch();
    Expect("flushed");
    winsize ws{};
    ws.ws_row = 10;
    ws.ws_col = 30;
    ASSERT_EQ(ioctl(Master, TIOCSWINSZ, &ws), 0);
    EXPECT_EQ(Expect("resize"), "resize 30 10");
    ws.ws_row = 1;
    ws.ws_col = 1;
    ASSERT_EQ(ioctl(Master, TIOCSWINSZ, &ws), 0);
    EXPECT_EQ(Expect("resize"), "resize 1 1");
    Send("\033[<0;50;50M");   // clamped to the one cell left
    EXPECT_EQ(Expect("down"), "down 0 0 1");

    // The terminal goes away: reported, again on the next wait, and the child ends.
    // The hangup that comes with it is reported only to a child in its wait.
    ASSERT_TRUE(ChildWaiting());
    close(Master);
    Master = -1;
    // Closing the master both ends input and hangs the session up: either
    // may be seen first.
    std::string hangup = Expect("hangup");
    EXPECT_TRUE(hangup == "hangup 0" || hangup == "hangup " + std::to_string(SIGHUP)) << hangup;
    EXPECT_EQ(Expect("again"), "again 1");
    Expect("stopped");
    EXPECT_EQ(ExitCode(), 0);
}

// Work that never looks at the input: ended from the handler soon after.
TEST_F(DriverInPty, AnEndingSignalDuringWorkThatNeverLooksEndsSoonWithTheTerminalGivenBack) {
    for (int sig : {SIGTERM, SIGHUP}) {
        Launch();
        Expect("flushed");
        ASSERT_EQ(write(Master, "w", 1), 1);
        Expect("working");
        kill(Child, sig);
        EXPECT_EQ(ExitCode(), 128 + sig);
        const std::string out = TakeOutput();
        const std::size_t restore = out.rfind('\x18');   // ends a sequence cut off in the middle
        ASSERT_NE(restore, std::string::npos);
        for (const char* bytes : {"\033[?1002l", "\033[?25h", "\033[?1049l"})
            EXPECT_NE(out.find(bytes, restore), std::string::npos) << sig << " " << bytes + 1;
        Relaunchable();
    }
}

TEST_F(DriverInPty, EndingSignals) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        Launch();
        Expect("flushed");
        ASSERT_TRUE(ChildWaiting()) << sig;
        kill(Child, sig);
        EXPECT_EQ(Expect("hangup"), "hangup " + std::to_string(sig));
        Expect("stopped");
        EXPECT_EQ(ExitCode(), 0) << sig;
        EXPECT_NE(TakeOutput().find("\033[?1002l"), std::string::npos) << sig;
        Relaunchable();
    }
}

// kill -TSTP (the keyboard sends no stop in raw mode): while stopped the
// terminal is the user's; going on takes it again and paints it all anew.
TEST_F(DriverInPty, AStopGivesTheTerminalBackAndGoingOnTakesItAgain) {
    Launch("xterm-256color", true);
    ASSERT_GT(Job, 0);
    Expect("flushed");
    ASSERT_TRUE(ChildWaiting(Job));
    TakeOutput();
    kill(Job, SIGTSTP);
    EXPECT_EQ(Expect("job stopped"), "job stopped " + std::to_string(SIGTSTP));
    const std::string stopped = TakeOutput();
    EXPECT_NE(stopped.find("\033[?1002l"), std::string::npos) << "mouse reporting off";
    EXPECT_NE(stopped.find("\033[?1049l"), std::string::npos) << "the normal screen back";
    termios modes{};
    ASSERT_EQ(tcgetattr(Master, &modes), 0);
    EXPECT_TRUE((modes.c_lflag & ECHO) && (modes.c_lflag & ICANON)) << "the user's modes while stopped";

    kill(Job, SIGCONT);
    EXPECT_EQ(Expect("resize"), "resize 80 25");
    const std::string back = TakeOutput();
    const std::size_t taken = back.find("\033[?1049h");
    ASSERT_NE(taken, std::string::npos) << "the alternate screen again";
    EXPECT_NE(back.find("\033[?1002h", taken), std::string::npos) << "mouse reporting again";
    EXPECT_NE(back.find("\xe2\x98\xba", taken), std::string::npos) << "the screen painted anew";
    ASSERT_EQ(tcgetattr(Master, &modes), 0);
    EXPECT_FALSE(modes.c_lflag & (ECHO | ICANON)) << "the program's modes again";
    Send("a");
    EXPECT_EQ(Expect("key"), "key 1E61");
    Send("\033x");
    Expect("stopped");
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(DriverInPty, CrashGivesTheTerminalBack) {
    Launch();
    Expect("flushed");
    TakeOutput();
    Send("\x03");
    int status = 0;
    for (int i = 0; i < 500 && waitpid(Child, &status, WNOHANG) == 0; ++i) usleep(10000);
    Child = -1;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const std::string out = TakeOutput();
    for (int mode : {9, 1000, 1002, 1003, 1005, 1006, 1015})
        EXPECT_NE(out.find("\033[?" + std::to_string(mode) + "l"), std::string::npos) << "mouse mode " << mode;
    EXPECT_NE(out.find("\033[?1049l"), std::string::npos) << "the normal screen back";
    termios modes{};
    ASSERT_EQ(tcgetattr(Master, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ECHO);
}

// The Linux console's F1 is none of the xterm forms: terminfo gives it.
TEST_F(DriverInPty, KeysFromTerminfo) {
    Launch("linux");
    Expect("flushed");
    Send("\033[[A");
    EXPECT_EQ(Expect("key"), "key 3B00");
    Send("\033[[E");
    EXPECT_EQ(Expect("key"), "key 3F00");
    Send("\033x");
    Expect("stopped");
}

// Terminals with fewer colours: the count, the BIOS video mode, and how 70h shows.
TEST_F(DriverInPty, FewerColours) {
    struct {
        const char* Term;
        const char* Start;
        const char* Reverse;   // the attributes set before the yen sign (70h)
    } terms[] = {
        {"xterm", "start 80 25 8 3", "30;47"},
        {"vt100", "start 80 25 0 7", "7"},
    };
    for (const auto& t : terms) {
        Launch(t.Term);
        EXPECT_EQ(Expect("start"), t.Start) << t.Term;
        Expect("flushed");
        const std::string shown = TakeOutput();
        EXPECT_EQ(SgrBefore(shown, "\xc2\xa5"), t.Reverse) << t.Term << ": " << shown;
        Send("\033x");
        Expect("stopped");
        EXPECT_EQ(ExitCode(), 0);
        Relaunchable();
    }
}

}   // namespace

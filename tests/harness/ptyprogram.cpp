// SPDX-License-Identifier: MIT
// The pty side of the harness: starting the program, moving bytes both
// ways, the emulated screen, the mode tracking and the program's end.
#include "tests/harness/ptyprogram.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <sstream>

#include "platform/text/cp437.h"
#include "tests/harness/files.h"

// Runs a program as a child on a pseudo-terminal and plays the terminal for it. ReadAvailable
// takes the program's output and hands it to Feed, which keeps the raw bytes, notes the private
// modes and draws on a libvterm screen; the emulator's answers go back down the pty. There is no
// background reader, so the screen and the modes advance only while a call such as Pump, WaitFor
// or WaitExit is reading. One object runs one child: Start comes first, and once Reap has stored
// the exit status the pid is neither signalled nor waited for again.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting for ever. Zero doubles as the
// sign that the deadline has passed.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

Clock::time_point After(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// The default flag can stand beside an indexed or RGB value, so it is tested first; a default
// colour comes back as a freshly made TPtyColor.
TPtyColor FromVTerm(const VTermColor& c, bool fg) {
    TPtyColor r;
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return r;
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        r.Kind = TPtyColor::Indexed;
        r.Index = c.indexed.idx;
    } else {
        r.Kind = TPtyColor::Rgb;
        r.R = c.rgb.red;
        r.G = c.rgb.green;
        r.B = c.rgb.blue;
    }
    return r;
}

// ANSI numbers have red in bit 0 and blue in bit 2, PC attributes the other way round, so the two
// bits swap: 1 becomes 4, and 12 becomes 9. Default, RGB and palette colours above 15 have no PC
// number and give -1.
int PcColor(const TPtyColor& c) {
    if (c.Kind != TPtyColor::Indexed || c.Index > 15) return -1;
    int i = c.Index;
    return (i & 8) | ((i & 1) << 2) | (i & 2) | ((i & 4) >> 2);
}

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The child's environment: ours, less what would override the pty or the
// terminal's colours, with the defaults and the caller's additions.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& additions) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string name = NameOf(*e);
        // LC_ALL would outrank the LANG set below, and COLUMNS and LINES could hide the pty's real
        // size. TERM and LANG go so that they don't appear twice.
        if (name == "LC_ALL" || name == "COLUMNS" || name == "LINES" || name == "NO_COLOR" || name == "TERM" ||
            name == "LANG")
            continue;
        env.push_back(*e);
    }
    env.push_back("TERM=xterm-256color");
    env.push_back("LANG=C.UTF-8");
    for (const std::string& a : additions) {
        std::string name = NameOf(a);
        // An addition replaces the entry of the same name, defaults included. One without '=' only
        // removes: "TERM" leaves the child with no TERM at all.
        std::erase_if(env, [&](const std::string& e) { return NameOf(e) == name; });
        if (a.find('=') != std::string::npos) env.push_back(a);
    }
    return env;
}

// The fields of /proc/<pid>/stat after the program's name: [0] is the
// state, [11] and [12] the user and system time in clock ticks.
std::vector<std::string> StatFields(pid_t pid) {
    std::vector<std::string> fields;
    // Callers pass -1 for a reaped child, whose number the system may already have given to
    // another process.
    if (pid <= 0) return fields;
    std::string stat;   // none once the process is gone
    testfiles::Read("/proc/" + std::to_string(pid) + "/stat", stat);
    size_t close = stat.rfind(')');   // the name may hold blanks and parentheses
    if (close == std::string::npos) return fields;
    std::istringstream rest(stat.substr(close + 1));
    for (std::string f; rest >> f;) fields.push_back(f);
    return fields;
}

// Modes that a program must turn off again before it ends.
const int ModesOffAtEnd[] = {9, 47, 1000, 1001, 1002, 1003, 1005, 1006, 1015, 1047, 1049, 2004};

}   // namespace

// Bold stands for the bright half: palette colour 1 is PC colour 4, and bold makes it 12. A colour
// already bright, or -1, is left alone.
int TPtyCell::PcFg() const {
    int c = PcColor(Fg);
    if (c >= 0 && c < 8 && Bold) c += 8;
    return c;
}

int TPtyCell::PcBg() const { return PcColor(Bg); }

// Background in the high four bits: palette 7 on palette 4 gives 17h. The cell's Reverse flag is
// not applied, so the colours are those set, not swapped.
int TPtyCell::PcAttr() const {
    int f = PcFg(), b = PcBg();
    return (f < 0 || b < 0) ? -1 : (b << 4) | f;
}

// The timeout is asked first, since a program killed for it also has a Signal.
std::string TPtyExit::Describe() const {
    if (TimedOut) return "timed out and was killed";
    if (Exited) return "exited with code " + std::to_string(Code);
    if (Signal) return std::string("killed by signal ") + strsignal(Signal);
    return "still running";
}

// libvterm keeps the pointer given with the output callback, so the object must stay at its
// address for as long as Vt lives.
TPtyProgram::TPtyProgram(int cols, int rows) : ScreenCols(cols < 1 ? 1 : cols), ScreenRows(rows < 1 ? 1 : rows) {
    Vt = vterm_new(ScreenRows, ScreenCols);
    vterm_set_utf8(Vt, 1);
    vterm_output_set_callback(Vt, &TPtyProgram::OnVTermOutput, this);
    VtScreen = vterm_obtain_screen(Vt);
    vterm_screen_enable_altscreen(VtScreen, 1);
    vterm_screen_reset(VtScreen, 1);
}

TPtyProgram::~TPtyProgram() {
    if (ChildPid > 0 && !Reaped) {
        // login_tty made the child a session leader, so its pid is also its process group and the
        // negative number reaches the helpers it started in that group. The second kill covers the
        // child itself should the group signal fail.
        kill(-ChildPid, SIGKILL);
        kill(ChildPid, SIGKILL);
        int status;
        waitpid(ChildPid, &status, 0);
    }
    CloseMaster();
    vterm_free(Vt);
}

void TPtyProgram::CloseMaster() {
    if (Master >= 0) close(Master);
    Master = -1;
}

// On false, LastError says why. Once a child has been forked the object is used up, even if the
// exec failed or the child has ended: a further call is refused.
bool TPtyProgram::Start(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& env, const std::string& workDir) {
    if (ChildPid > 0) {
        LastError = "already started";
        return false;
    }
    // Everything the child needs is built before the fork: after it only
    // async-signal-safe calls are made.
    std::vector<std::string> argStrings;
    argStrings.push_back(program);
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into argStrings, and a short string may hold its bytes inside the
    // object, so the vector must not grow from here on. The same goes for envStrings.
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = ChildEnvironment(env);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child reports a failed chdir or exec through this pipe; a clean
    // exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        LastError = std::string("pipe: ") + strerror(errno);
        return false;
    }
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(ScreenRows);
    ws.ws_col = static_cast<unsigned short>(ScreenCols);
    // openpty and fork rather than forkpty: the line discipline's settings
    // are taken before the program can change them.
    int slave = -1;
    if (openpty(&Master, &slave, nullptr, nullptr, &ws) != 0) {
        LastError = std::string("openpty: ") + strerror(errno);
        close(report[0]);
        close(report[1]);
        Master = -1;
        return false;
    }
    // The settings before the program runs, which ModesLeftOn later compares with.
    HaveTermios = tcgetattr(slave, &StartTermios) == 0;
    // What the test has buffered for its own output would otherwise be
    // copied into the child and could reach the pty as if the program wrote it.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        LastError = std::string("fork: ") + strerror(errno);
        close(report[0]);
        close(report[1]);
        close(slave);
        CloseMaster();
        return false;
    }
    if (pid == 0) {
        close(report[0]);
        // A master left open in the child would outlive the exec and keep the terminal from
        // hanging up when the parent closes its own.
        close(Master);
        auto fail = [&](int stage) {
            // The stage tells the parent what failed: 1 chdir, 2 exec, 3 login_tty. _exit then
            // skips the exit handlers and stdio buffers copied from the parent.
            int failure[2] = {stage, errno};
            ssize_t ignored = write(report[1], failure, sizeof failure);
            (void)ignored;
            _exit(127);
        };
        // Starts a new session with the pty as its controlling terminal and as standard input,
        // output and error, so that Ctrl-C typed there raises a signal.
        if (login_tty(slave) != 0) fail(3);
        sigset_t none;
        sigemptyset(&none);
        // A blocked or ignored signal stays so across exec; without these two steps the program
        // would inherit the test runner's choices.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGCHLD, SIGWINCH, SIGALRM}) signal(sig, SIG_DFL);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) fail(1);
        // The search uses the PATH of the test process, not one given in env. A relative path with
        // a slash in it is taken from workDir, as the chdir has already happened.
        execvpe(argv[0], argv.data(), envp.data());
        fail(2);
    }
    ChildPid = pid;
    // With a slave still open in the parent, reading the master would never report that the
    // program's side had closed.
    close(slave);
    // The parent's copy has to go too, or the read below would never see the end of the pipe after
    // a clean exec.
    close(report[1]);
    int failure[2] = {0, 0};
    ssize_t got;
    do {
        // Blocks until the child has either reported or replaced itself: no bytes means the exec
        // worked, so the program is already loaded when Start returns true.
        got = read(report[0], failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        const std::string what = failure[0] == 1   ? "chdir " + workDir
                                 : failure[0] == 2 ? "exec " + program
                                                   : "login_tty";
        LastError = what + ": " + strerror(failure[1]);
        int status;
        waitpid(ChildPid, &status, 0);
        Reap(status);
        return false;
    }
    // ReadAvailable reads until nothing is left and WriteAll keeps its own deadline; both need
    // calls that return instead of blocking.
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
    return true;
}

// Asking may reap the child and store its exit status. False says nothing of the output, some of
// which may still be unread.
bool TPtyProgram::Running() {
    if (ChildPid <= 0 || Reaped) return false;
    int status;
    if (waitpid(ChildPid, &status, WNOHANG) == ChildPid) {
        Reap(status);
        return false;
    }
    return true;
}

void TPtyProgram::Reap(int status) {
    Reaped = true;
    if (WIFEXITED(status)) {
        ExitStatus.Exited = true;
        ExitStatus.Code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ExitStatus.Signal = WTERMSIG(status);
    }
}

// Called from inside vterm_input_write, so it only collects; Feed sends the answers once the
// emulator has returned.
void TPtyProgram::OnVTermOutput(const char* s, size_t len, void* user) {
    static_cast<TPtyProgram*>(user)->Replies.append(s, len);
}

// The data may break off anywhere, even inside an escape sequence: TrackModes and libvterm both
// carry the unfinished part over to the next call.
void TPtyProgram::Feed(const char* data, size_t len) {
    ByteCount += len;
    Written.append(data, len);
    TrackModes(data, len);
    vterm_input_write(Vt, data, len);
    vterm_screen_flush_damage(VtScreen);
    if (!Replies.empty() && Master >= 0) {
        // Answers to queries are short; a full pty drops them as a busy
        // terminal would.
        ssize_t n = write(Master, Replies.data(), Replies.size());
        (void)n;
        Replies.clear();
    }
}

// Follows the private mode switches byte by byte, with PendingSequence empty outside a sequence.
// ESC [?1000;1006h sets modes 1000 and 1006 to true, and the same with a final 'l' sets them to
// false. Other sequences are passed over, save ESC c, which forgets every mode.
void TPtyProgram::TrackModes(const char* data, size_t len) {
    for (size_t i = 0; i < len; ++i) {
        char c = data[i];
        if (c == '\x1b') {
            // An ESC abandons whatever was unfinished and starts afresh.
            PendingSequence = "\x1b";
            continue;
        }
        if (PendingSequence.empty()) continue;
        PendingSequence += c;
        if (PendingSequence.size() == 2) {
            if (c == 'c') Modes.clear();   // full reset
            if (c != '[') PendingSequence.clear();
            continue;
        }
        unsigned char u = static_cast<unsigned char>(c);
        // A byte from 40h to 7Eh ends a CSI sequence; those below are parameters and
        // intermediates.
        if (u >= 0x40 && u <= 0x7e) {
            if (PendingSequence[2] == '?' && (c == 'h' || c == 'l')) {
                int n = -1;
                for (size_t k = 3; k < PendingSequence.size(); ++k) {
                    char d = PendingSequence[k];
                    if (d >= '0' && d <= '9') {
                        n = (n < 0 ? 0 : n * 10) + (d - '0');
                    } else {
                        // The final letter is no digit either, so it stores the last number. An n
                        // of -1 means that no digits came, and an empty parameter sets nothing.
                        if (n >= 0) Modes[n] = (c == 'h');
                        n = -1;
                    }
                }
            }
            PendingSequence.clear();
        } else if (PendingSequence.size() > 64) {
            // Bounds the memory spent on a sequence that never ends; what follows is read as
            // ordinary text until the next ESC.
            PendingSequence.clear();
        }
    }
}

// Waits up to timeoutMs for the first bytes, then takes all there are. False can mean silence, an
// interrupted wait or the end of the output, so callers look at OutputEnded to tell them apart.
bool TPtyProgram::ReadAvailable(int timeoutMs) {
    if (Master < 0 || OutputEnded) return false;
    struct pollfd p {
        Master, POLLIN, 0
    };
    int r = poll(&p, 1, timeoutMs);
    if (r <= 0) return false;
    bool got = false;
    char buf[65536];
    for (;;) {
        ssize_t n = read(Master, buf, sizeof buf);
        if (n > 0) {
            Feed(buf, static_cast<size_t>(n));
            got = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        OutputEnded = true;   // EIO: every slave side is closed
        break;
    }
    return got;
}

// Bytes not taken by the deadline, or left when the terminal closes, are dropped without a word to
// the caller.
void TPtyProgram::WriteAll(std::string_view bytes) {
    // A program that stops reading must not hang the test: give up after a while.
    auto deadline = After(5000);
    while (!bytes.empty() && Master >= 0 && !OutputEnded) {
        ssize_t n = write(Master, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        if (MsLeft(deadline) == 0) break;
        // Full: drain the program's output so it can go on reading.
        struct pollfd p {
            Master, POLLOUT | POLLIN, 0
        };
        // The program may itself be stuck writing to a full pty, with each side waiting for the
        // other. The short wait brings the loop back to its deadline even when nothing moves.
        if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) ReadAvailable(0);
    }
}

void TPtyProgram::Send(std::string_view bytes) { WriteAll(bytes); }

void TPtyProgram::SendKey(TKey key, int mods) { WriteAll(KeyBytes(key, mods)); }

// Reads at least once, even for 0 ms, and otherwise goes on for the whole time unless the output
// ends.
void TPtyProgram::Pump(int ms) {
    auto deadline = After(ms);
    do {
        if (OutputEnded) return;
        ReadAvailable(MsLeft(deadline));
    } while (MsLeft(deadline) > 0);
}

bool TPtyProgram::WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    auto deadline = After(timeoutMs);
    for (;;) {
        // Everything waiting is drawn before pred is asked, so it judges the newest screen. It is
        // asked before the end and the deadline are looked at, so a timeout of 0 or a finished
        // program still gets one answer.
        while (ReadAvailable(0)) {
        }
        if (pred()) return true;
        if (OutputEnded || MsLeft(deadline) == 0) return false;
        ReadAvailable(MsLeft(deadline));
    }
}

bool TPtyProgram::WaitForText(std::string_view text, int timeoutMs) {
    return WaitFor([&] { return ScreenContains(text); }, timeoutMs);
}

// Quiet means a full quietMs without output and a program not on the processor at that moment.
// Ended output counts as quiet.
bool TPtyProgram::WaitQuiet(int quietMs, int timeoutMs) {
    auto deadline = After(timeoutMs);
    for (;;) {
        if (OutputEnded) return true;
        int wait = std::min(quietMs, MsLeft(deadline));
        // A wait cut short by the deadline proves nothing: with quietMs 50 and 30 ms left, 30
        // silent milliseconds do not count.
        if (!ReadAvailable(wait) && wait == quietMs && !ProgramBusy()) return true;
        if (MsLeft(deadline) == 0) return false;
    }
}

// The text is looked for again after the quiet, as later drawing may have covered it. Both waits
// share one timeout: of 1000 ms, 300 spent on the text leave 700 for the quiet.
bool TPtyProgram::WaitForScreen(std::string_view text, int timeoutMs, int quietMs) {
    auto deadline = After(timeoutMs);
    return WaitForText(text, timeoutMs) && WaitQuiet(quietMs, MsLeft(deadline)) && ScreenContains(text);
}

// A single sample of the process state: a program asleep or waiting for input is not busy, nor is
// one that has gone.
bool TPtyProgram::ProgramBusy() const {
    std::vector<std::string> f = StatFields(Reaped ? -1 : ChildPid);
    return !f.empty() && f[0] == "R";
}

long TPtyProgram::CpuTimeMs() const {
    std::vector<std::string> f = StatFields(Reaped ? -1 : ChildPid);
    if (f.size() < 13) return -1;
    // Ticks to milliseconds: at 100 ticks a second, 7 user and 5 system ticks give 120.
    return (std::stol(f[11]) + std::stol(f[12])) * 1000 / sysconf(_SC_CLK_TCK);
}

// A place off the screen reads as a blank, as does a cell never written. The right half of a wide
// character has empty text, so that Row holds the character once.
TPtyCell TPtyProgram::Cell(int x, int y) const {
    TPtyCell out;
    out.Text = " ";
    if (x < 0 || y < 0 || x >= ScreenCols || y >= ScreenRows) return out;
    VTermScreenCell c;
    if (!vterm_screen_get_cell(VtScreen, VTermPos{y, x}, &c)) return out;
    out.Width = c.width;
    if (c.chars[0] == static_cast<uint32_t>(-1)) {
        // The right half of a double-width character.
        out.Width = 0;
        out.Char = 0;
        out.Text.clear();
    } else if (c.chars[0] != 0) {
        out.Char = c.chars[0];
        out.Text.clear();
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) AppendUtf8(out.Text, c.chars[i]);
    }
    out.Fg = FromVTerm(c.fg, true);
    out.Bg = FromVTerm(c.bg, false);
    out.Bold = c.attrs.bold;
    out.Reverse = c.attrs.reverse;
    out.Underline = c.attrs.underline != 0;
    out.Blink = c.attrs.blink;
    return out;
}

std::string TPtyProgram::Row(int y) const {
    std::string s;
    for (int x = 0; x < ScreenCols; ++x) s += Cell(x, y).Text;
    return s;
}

std::string TPtyProgram::ScreenText() const {
    std::string s;
    for (int y = 0; y < ScreenRows; ++y) s += Row(y) + "\n";
    return s;
}

// Each row is searched by itself, so text wrapped onto the next row is not found.
int TPtyProgram::FindRow(std::string_view text) const {
    for (int y = 0; y < ScreenRows; ++y)
        if (Row(y).find(text) != std::string::npos) return y;
    return -1;
}

TPtyProgram::TPos TPtyProgram::Find(std::string_view text) const {
    for (int y = 0; y < ScreenRows; ++y) {
        // Cells and bytes differ once a row holds more than ASCII: walk the cells.
        std::string row;
        std::vector<int> cellOfByte;
        for (int x = 0; x < ScreenCols; ++x) {
            std::string t = Cell(x, y).Text;
            cellOfByte.insert(cellOfByte.end(), t.size(), x);
            row += t;
        }
        size_t at = row.find(text);
        // Turns the byte offset back into a column: after a two-byte character in cell 0, a match
        // at byte 2 is in cell 1.
        if (at != std::string::npos) return {cellOfByte[at], y};
    }
    return {-1, -1};
}

bool TPtyProgram::ScreenContains(std::string_view text) const { return FindRow(text) >= 0; }

int TPtyProgram::CursorX() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(Vt), &p);
    return p.col;
}

int TPtyProgram::CursorY() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(Vt), &p);
    return p.row;
}

// Closing the master hangs the terminal up on the program, as when a window is closed. Output not
// yet read is lost, and the waits stop at once.
void TPtyProgram::CloseTerminal() {
    CloseMaster();
    OutputEnded = true;
}

void TPtyProgram::Resize(int cols, int rows) {
    ScreenCols = cols < 1 ? 1 : cols;
    ScreenRows = rows < 1 ? 1 : rows;
    // The emulator changes size before the program hears of it, so the redraw that follows lands
    // on a screen of the new size.
    vterm_set_size(Vt, ScreenRows, ScreenCols);
    if (Master >= 0) {
        struct winsize ws {};
        ws.ws_row = static_cast<unsigned short>(ScreenRows);
        ws.ws_col = static_cast<unsigned short>(ScreenCols);
        ioctl(Master, TIOCSWINSZ, &ws);   // the kernel signals SIGWINCH
    }
}

// Goes on reading while it waits, since a program blocked on a full pty could never end. Called
// again, it returns the stored status; without a child it returns at once.
TPtyExit TPtyProgram::WaitExit(int timeoutMs) {
    auto deadline = After(timeoutMs);
    while (!Reaped && ChildPid > 0) {
        int status;
        if (waitpid(ChildPid, &status, WNOHANG) == ChildPid) {
            Reap(status);
            break;
        }
        if (MsLeft(deadline) == 0) {
            kill(-ChildPid, SIGKILL);
            kill(ChildPid, SIGKILL);
            waitpid(ChildPid, &status, 0);
            Reap(status);
            // Reap has already recorded the SIGKILL; this flag tells it from a signal that was not
            // ours.
            ExitStatus.TimedOut = true;
            break;
        }
        // ReadAvailable returns at once when the output has ended, so a short sleep keeps the loop
        // from spinning.
        if (OutputEnded) poll(nullptr, 0, std::min(10, MsLeft(deadline)));
        else ReadAvailable(std::min(20, MsLeft(deadline)));
    }
    // What the program wrote last is still in the pty.
    while (ReadAvailable(0)) {
    }
    return ExitStatus;
}

// A mode the program has never switched gives dflt, which lets the caller supply the terminal's
// own starting state.
bool TPtyProgram::ModeOn(int mode, bool dflt) const {
    auto it = Modes.find(mode);
    return it == Modes.end() ? dflt : it->second;
}

// Judges by the output read so far, so call it after WaitExit, which drains the pty. An empty
// string means that nothing was found left on.
std::string TPtyProgram::ModesLeftOn() const {
    std::string s;
    auto add = [&](const std::string& what) { s += (s.empty() ? "" : ", ") + what; };
    for (int m : ModesOffAtEnd)
        if (ModeOn(m)) add("mode ?" + std::to_string(m) + " on");
    // The cursor starts out visible, so mode 25 counts as on until the program turns it off.
    if (!ModeOn(25, true)) add("cursor hidden");
    struct termios now;
    // Needs the master open: after CloseTerminal only the tracked modes are compared.
    if (HaveTermios && Master >= 0 && tcgetattr(Master, &now) == 0) {
        const tcflag_t lflags = ECHO | ICANON | ISIG | IEXTEN;
        if ((now.c_lflag & lflags) != (StartTermios.c_lflag & lflags))
            add("line discipline: echo/canonical/signals changed");
        if ((now.c_iflag & ICRNL) != (StartTermios.c_iflag & ICRNL)) add("line discipline: CR to NL changed");
        if ((now.c_oflag & OPOST) != (StartTermios.c_oflag & OPOST)) add("line discipline: output processing changed");
    }
    return s;
}

bool TPtyProgram::TerminalRestored() const { return ModesLeftOn().empty(); }

std::string TPtyProgram::Stty() const {
    if (Master < 0) return "";
    const char* slave = ptsname(Master);
    if (!slave) return "";
    std::fflush(nullptr);   // popen forks: nothing buffered goes with the child
    // The slave is named by path because stty runs as a process of its own. Its errors are
    // discarded, so a failure shows as an empty result.
    FILE* out = popen(("stty -a -F " + std::string(slave) + " 2>/dev/null").c_str(), "r");
    if (!out) return "";
    std::string text;
    char buf[1024];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    pclose(out);
    return SttySettings(text);
}

// Leaving out the first line keeps two results comparable across a resize. Text with no line feed
// gives an empty string.
std::string SttySettings(std::string text) {
    std::erase(text, '\r');
    // The first line holds the speed and the size; the settings follow it.
    const std::size_t firstEnd = text.find('\n');
    return firstEnd == std::string::npos ? "" : text.substr(firstEnd + 1);
}

// SPDX-License-Identifier: MIT
#include "platform/terminal/terminaldriver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include <term.h>

#include "platform/pc/video.h"
#include "platform/tv/system/event.h"
#include "platform/terminal/colormap.h"
#include "platform/text/cp437.h"
#include "platform/text/escaped.h"
#include "platform/terminal/crashrestore.h"
#include "platform/terminal/inputdecoder.h"
#include "platform/terminal/screenwriter.h"
#include "platform/terminal/signalpipe.h"
#include "platform/terminal/terminfo.h"

namespace {

// Button-event tracking (presses, releases, drags) with SGR reports.
constexpr char MouseOn[] = "\033[?1002h\033[?1006h";
// Every reporting mode a terminal may hold, since a program run from the
// shell may have set any of them: X10, normal, button-event and any-event
// tracking, and the UTF-8, SGR and urxvt report forms.
constexpr char MouseOff[] = "\033[?1006l\033[?1015l\033[?1005l\033[?1003l\033[?1002l\033[?1000l\033[?9l";

// The terminfo strings of keys whose bytes differ between terminals.
struct TTermKey {
    const char* Cap;
    uint16_t Code;
};
constexpr TTermKey TermKeys[] = {
    {"kf1", kbF1},     {"kf2", kbF2},      {"kf3", kbF3},        {"kf4", kbF4},    {"kf5", kbF5},     {"kf6", kbF6},
    {"kf7", kbF7},     {"kf8", kbF8},      {"kf9", kbF9},        {"kf10", kbF10},  {"khome", kbHome}, {"kend", kbEnd},
    {"kpp", kbPgUp},   {"knp", kbPgDn},    {"kich1", kbIns},     {"kdch1", kbDel}, {"kcuu1", kbUp},   {"kcud1", kbDown},
    {"kcub1", kbLeft}, {"kcuf1", kbRight}, {"kcbt", kbShiftTab},
};

uint64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WriteAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;   // the terminal is gone; nothing more to tell it
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
}

// Only the character type is taken from the environment: the program's
// number formats and sorting stay the C locale's, whatever the user's is.
bool Utf8Locale() {
    setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// What each byte 80h-FFh types in a locale that is not UTF-8: its
// character's code page 437 byte, or -1 (no character of the locale, or
// one without a code page 437 form), which reads as the meta bit.
std::array<int16_t, 128> EightBitChars() {
    std::array<int16_t, 128> chars;
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t wc = 0;
        std::mbstate_t state{};
        const std::size_t n = std::mbrtowc(&wc, &byte, 1, &state);
        chars[b - 0x80] = static_cast<int16_t>(n == 1 ? UnicodeToCp437(static_cast<char32_t>(wc)) : -1);
    }
    return chars;
}

// Reads the terminal's terminfo entry, which stays the current one until
// EndTerminfo. Null when the terminal that TERM names can show the screen,
// else why not: one the terminal database does not know, or one that cannot
// place the cursor (a dumb terminal) and would only scroll out what is
// drawn. Nothing is written to the terminal to find out.
const char* TerminalRefusal(int outFd) {
    int err = 0;
    if (setupterm(nullptr, outFd, &err) != 0) return ": the terminal database does not know it";
    return TerminfoString("cup").empty() ? ": it cannot place the cursor" : nullptr;
}

void EndTerminfo() {
    if (cur_term) del_curterm(cur_term);
    cur_term = nullptr;
}

// The colours the terminal can set: 0, 8, 16 or 256.
int TerminalColors() {
    const int colors = tigetnum("colors");
    const bool settable = (!TerminfoString("setaf").empty() && !TerminfoString("setab").empty()) ||
                          (!TerminfoString("setf").empty() && !TerminfoString("setb").empty());
    if (!settable || tigetnum("pairs") <= 0 || colors < 8) return 0;
    return colors >= 256 ? 256 : colors >= 16 ? 16 : 8;
}

// The modes the program runs in, made from the user's: every byte as typed
// (no line editing, no signal keys, no flow control, CR not turned into LF),
// no echo, and output passed as written (no LF to CR LF, no tab expansion).
termios ProgramModes(const termios& user) {
    termios t = user;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL);
    t.c_oflag &= ~static_cast<tcflag_t>(ONLCR | TABDLY);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    t.c_lflag |= NOFLSH;   // an interrupt does not throw away typed keys
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

TTerminalDriver* Active = nullptr;

void FlushActive() {
    if (Active) Active->Flush();
}

void StopActive() {
    if (Active) Active->Stop();
}

// Refusals start with the program's name, as its other command-line errors do.
void SayNoTerminal() {
    std::fprintf(stderr, "%s: cannot use the terminal: the reader runs only on a terminal.\n",
                 program_invocation_short_name);
}

[[noreturn]] void RefuseNoTerminal() {
    SayNoTerminal();
    std::exit(1);
}

void SayRefusal(const char* refusal) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr,
                 "%s: cannot use the terminal (TERM=%s)%s; set TERM to your terminal's name, e.g. xterm-256color\n",
                 program_invocation_short_name, utext::Escaped(term ? term : "").c_str(), refusal);
}

}   // namespace

struct TTerminalDriver::TState {
    bool Started = false;
    bool Suspended = false;   // around a shell
    std::string CrashRestore;   // the bytes that give the terminal back after a crash
    bool Utf8 = true;
    int ColorCount = 0;
    int InFd = STDIN_FILENO;
    int OutFd = STDOUT_FILENO;
    FILE* InFile = stdin;   // the controlling terminal when standard input is not one
    int Cols = 80, Rows = 25;   // the terminal's size
    termios SavedModes{};
    bool HaveSavedModes = false;
    TSignalPipe Signals;
    TInputDecoder Decoder;
    bool HungUp = false;
    int HangupSignal = 0;   // what ended the terminal: a signal, or 0 for EOF or EIO
    bool HangupReported = false;

    TScreenWriter Writer;   // what the terminal shows, and the bytes that change it

    int CursorX = 0, CursorY = 0;
    bool CursorVisible = false, CursorBlock = false;

    void Resize();
    // The program's modes, and what takes the screen: the alternate screen,
    // line drawing enabled where it must be, the whole screen as scroll
    // region, plain attributes, no insert mode, line wrap on, the cursor
    // keys in their normal mode, a clear, mouse reporting on. A stop takes
    // the terminal back the same way when the program goes on.
    void TakeScreen();
    // Mouse reporting off, the writer's modes reset, the terminal's own modes back.
    void GiveBack();
    void ReadInput();
    void HangupInput(TRawInput& input) const;
};

bool TerminalUsable() {
    if (!isatty(STDOUT_FILENO)) {
        SayNoTerminal();
        return false;
    }
    if (!isatty(STDIN_FILENO)) {
        const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        const bool tty = fd >= 0 && isatty(fd);
        if (fd >= 0) close(fd);
        if (!tty) {
            SayNoTerminal();
            return false;
        }
    }
    const char* refusal = TerminalRefusal(STDOUT_FILENO);
    EndTerminfo();
    if (refusal) SayRefusal(refusal);
    return !refusal;
}

TTerminalDriver::TTerminalDriver() : S(std::make_unique<TState>()) {}

TTerminalDriver::~TTerminalDriver() { Stop(); }

void TTerminalDriver::Start() {
    if (S->Started) return;
    if (!isatty(S->OutFd)) RefuseNoTerminal();
    if (S->InFile == stdin && !isatty(STDIN_FILENO)) {
        const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        FILE* tty = fd >= 0 && isatty(fd) ? fdopen(fd, "r") : nullptr;
        if (!tty) RefuseNoTerminal();
        S->InFile = tty;
        S->InFd = fd;
    }
    S->Utf8 = Utf8Locale();
    S->Decoder = TInputDecoder(S->Utf8);
    if (!S->Utf8) S->Decoder.SetEightBitChars(EightBitChars());
    S->HaveSavedModes = tcgetattr(S->InFd, &S->SavedModes) == 0;
    std::fflush(stdout);
    if (const char* refusal = TerminalRefusal(S->OutFd)) {
        EndTerminfo();
        SayRefusal(refusal);
        std::exit(1);
    }

    S->ColorCount = TerminalColors();
    for (const TTermKey& key : TermKeys) {
        const std::string bytes = TerminfoString(key.Cap);
        if (!bytes.empty()) S->Decoder.AddKeyString(bytes, key.Code);
    }

    // The size as the terminal reports it, or as LINES and COLUMNS or the
    // terminal's entry give it (read so by setupterm).
    const int rows = tigetnum("lines"), cols = tigetnum("cols");
    S->Rows = rows > 0 ? rows : 25;
    S->Cols = cols > 0 ? cols : 80;
    // Video memory keeps its cells when the size is the same (back from a shell).
    if (S->Cols != pc::ScreenWidth() || S->Rows != pc::ScreenHeight()) pc::SetScreenSize(S->Cols, S->Rows);
    S->Decoder.SetScreenSize(pc::ScreenWidth(), pc::ScreenHeight());
    pc::SetColorCount(S->ColorCount);
    pc::SetVideoMode(S->ColorCount ? 3 : 7);

    S->HungUp = S->HangupReported = false;
    S->HangupSignal = 0;
    S->CrashRestore = MouseOff;
    for (const char* cap : {"sgr0", "rmacs", "cnorm", "rmcup"}) S->CrashRestore += TerminfoString(cap);
    // The writer may leave a scroll region set between updates.
    S->CrashRestore.insert(0, TerminfoParm(TerminfoString("csr"), 0, S->Rows - 1));
    // Armed before the screen starts: an ending signal may give the terminal back from now on.
    ArmCrashRestore(S->OutFd, S->HaveSavedModes ? &S->SavedModes : nullptr, S->CrashRestore);
    S->Signals.Open();
    S->TakeScreen();
    S->Writer.Setup(pc::NoColorWanted() ? 0 : S->ColorCount, S->Utf8);

    static bool atExitSet = false;
    if (!atExitSet) atExitSet = std::atexit(StopActive) == 0;
    Active = this;
    pc::SetFlushHook(FlushActive);
    S->Started = true;
}

void TTerminalDriver::TState::TakeScreen() {
    const termios modes = ProgramModes(SavedModes);
    if (HaveSavedModes) tcsetattr(InFd, TCSADRAIN, &modes);
    std::string start = TerminfoString("smcup") + TerminfoString("enacs");
    start += TerminfoParm(TerminfoString("csr"), 0, Rows - 1);
    for (const char* cap : {"sgr0", "rmir", "smam", "rmkx", "clear"}) start += TerminfoString(cap);
    start += MouseOff;
    start += MouseOn;
    WriteAll(OutFd, start.data(), start.size());
    // The same again when the program goes on after a stop.
    ArmRetake(HaveSavedModes ? &modes : nullptr, start);
}

// The cursor is left on a blanked bottom row of the normal screen, for the
// shell's prompt.
void TTerminalDriver::TState::GiveBack() {
    DisarmCrashRestore();
    std::string reset = MouseOff;
    Writer.Reset(reset);
    reset += TerminfoParm(TerminfoString("cup"), Rows - 1, 0);
    for (const char* cap : {"el", "rmcup", "cr", "rmkx"}) reset += TerminfoString(cap);
    WriteAll(OutFd, reset.data(), reset.size());
    if (HaveSavedModes) tcsetattr(InFd, TCSADRAIN, &SavedModes);
}

void TTerminalDriver::Suspend() {
    if (!S->Started || S->Suspended) return;
    S->Suspended = true;
    // While the shell runs, an ending signal waits in the pipe for its return.
    S->Signals.EnterWait();
    S->GiveBack();
    const std::string clear = TerminfoString("clear");
    WriteAll(S->OutFd, clear.data(), clear.size());
}

void TTerminalDriver::Resume() {
    if (!S->Started || !S->Suspended) return;
    S->Suspended = false;
    S->TakeScreen();
    S->Resize();   // the user may have resized the terminal meanwhile
    S->Writer.Invalidate();
    ArmCrashRestore(S->OutFd, S->HaveSavedModes ? &S->SavedModes : nullptr, S->CrashRestore);
    S->Signals.LeaveWait();   // a hangup during the shell ends the program now
}

void TTerminalDriver::Stop() {
    if (!S->Started) return;
    S->Started = false;
    if (Active == this) {
        Active = nullptr;
        pc::SetFlushHook(nullptr);
    }
    S->Signals.Close();
    if (!S->Suspended) S->GiveBack();   // a suspended terminal is the user's already
    S->Suspended = false;
    EndTerminfo();
}

void TTerminalDriver::Flush() {
    if (!S->Started || S->Suspended) return;
    std::string out;
    S->Writer.Update(pc::VideoMemory(), std::min(pc::ScreenWidth(), S->Cols), std::min(pc::ScreenHeight(), S->Rows),
                     pc::ScreenWidth(), S->CursorX, S->CursorY, S->CursorVisible, S->CursorBlock, out);
    WriteAll(S->OutFd, out.data(), out.size());   // one write for the whole update
}

void TTerminalDriver::Repaint() { S->Writer.Invalidate(); }

void TTerminalDriver::TState::Resize() {
    winsize ws{};
    if (ioctl(OutFd, TIOCGWINSZ, &ws) != 0 && ioctl(InFd, TIOCGWINSZ, &ws) != 0) return;
    if (ws.ws_row == 0 || ws.ws_col == 0) return;
    Rows = ws.ws_row;
    Cols = ws.ws_col;
    // The same size (back from a stop): video memory keeps its cells.
    if (Cols != pc::ScreenWidth() || Rows != pc::ScreenHeight()) pc::SetScreenSize(Cols, Rows);
    Decoder.SetScreenSize(pc::ScreenWidth(), pc::ScreenHeight());
    // What the terminal shows after a resize is unknown: paint it all anew.
    Writer.Invalidate();
}

void TTerminalDriver::TState::HangupInput(TRawInput& input) const {
    input = TRawInput{};
    input.Kind = TRawInput::Hangup;
    input.KeyCode = static_cast<uint16_t>(HangupSignal);
}

void TTerminalDriver::TState::ReadInput() {
    char buf[4096];
    const ssize_t n = read(InFd, buf, sizeof buf);
    if (n > 0) Decoder.Feed(buf, static_cast<std::size_t>(n), NowMs());
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) HungUp = true;
}

bool TTerminalDriver::WaitInput(TRawInput& input, int timeoutMs) {
    if (!S->Started || S->Suspended) return false;
    // Only here may an ending signal wait for the loop below to see it.
    struct TWaiting {
        TSignalPipe& Signals;
        explicit TWaiting(TSignalPipe& signals) : Signals(signals) { Signals.EnterWait(); }
        ~TWaiting() { Signals.LeaveWait(); }
        TWaiting(const TWaiting&) = delete;
        TWaiting& operator=(const TWaiting&) = delete;
    } waiting(S->Signals);
    if (S->HangupReported) {
        // Already told: say it again, but only after the wait, so no loop spins.
        poll(nullptr, 0, timeoutMs < 0 ? 100 : timeoutMs);
        S->HangupInput(input);
        return true;
    }
    const uint64_t deadline = NowMs() + static_cast<uint64_t>(std::max(timeoutMs, 0));
    for (;;) {
        const uint64_t now = NowMs();
        if (!S->HungUp && S->Decoder.Next(input, now)) return true;
        const TSignalPipe::TSignals got = S->Signals.Take();
        if (got.Hangup && !S->HungUp) {
            S->HungUp = true;
            S->HangupSignal = got.Hangup;
        }
        if (S->HungUp) {
            S->HangupReported = true;
            S->HangupInput(input);
            return true;
        }
        if (got.Resize) {
            S->Resize();
            input = TRawInput{};
            input.Kind = TRawInput::Resize;
            return true;
        }
        int wait = -1;
        if (timeoutMs >= 0) wait = deadline > now ? static_cast<int>(deadline - now) : 0;
        const int pending = S->Decoder.PendingMs(now);
        if (pending >= 0 && (wait < 0 || pending < wait)) wait = pending;

        pollfd fds[2] = {{S->InFd, POLLIN, 0}, {S->Signals.ReadFd(), POLLIN, 0}};
        const int ready = poll(fds, S->Signals.ReadFd() >= 0 ? 2 : 1, wait);
        if (ready < 0) {
            if (errno != EINTR) S->HungUp = true;
            continue;
        }
        if (ready == 0 && timeoutMs >= 0 && NowMs() >= deadline)
            return S->Decoder.Next(input, NowMs());   // an Esc may have come due with the time-out
        if (fds[0].revents & POLLIN) S->ReadInput();
        else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) S->HungUp = true;
    }
}

int TTerminalDriver::TakeEndingSignal() {
    if (S->HungUp) return S->HangupSignal ? S->HangupSignal : SIGHUP;
    const int sig = S->Signals.TakeEnd();
    if (sig) {
        S->HungUp = true;
        S->HangupSignal = sig;
    }
    return sig;
}

void TTerminalDriver::SetCursor(int x, int y, bool visible, bool block) {
    S->CursorX = x;
    S->CursorY = y;
    S->CursorVisible = visible;
    S->CursorBlock = block;
}

void TTerminalDriver::Beep() {
    if (!S->Started) return;
    std::string alert = TerminfoString("bel");
    if (alert.empty()) alert = TerminfoString("flash");
    WriteAll(S->OutFd, alert.data(), alert.size());
}

int TTerminalDriver::Colors() { return S->ColorCount; }

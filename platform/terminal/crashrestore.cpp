// SPDX-License-Identifier: MIT
#include "platform/terminal/crashrestore.h"
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int FatalCount = sizeof FatalSignals / sizeof FatalSignals[0];
struct sigaction Saved[FatalCount];
bool Armed = false;

// Modes and bytes prepared for a signal handler, which may not allocate.
struct TTerminalState {
    termios Modes;
    bool HaveModes = false;
    char Bytes[256];
    std::size_t ByteCount = 0;

    void Set(const termios* modes, std::string_view bytes) {
        HaveModes = modes != nullptr;
        if (modes) Modes = *modes;
        Bytes[0] = '\x18';
        ByteCount = bytes.size() + 1 < sizeof Bytes ? bytes.size() : 0;   // too long to be terminal codes
        std::memcpy(Bytes + 1, bytes.data(), ByteCount);
        if (ByteCount > 0) ++ByteCount;
    }
    void Send(int fd) const {
        if (ByteCount > 0) {
            ssize_t ignored = write(fd, Bytes, ByteCount);   // in a handler: nothing to do if it fails
            (void)ignored;
        }
        if (HaveModes) tcsetattr(fd, TCSANOW, &Modes);
    }
};

int Fd = -1;
TTerminalState GiveBack, Retake;

void OnFatal(int sig) {
    RestoreTerminalNow();
    // The signal then does what it did before: usually end the program.
    for (int i = 0; i < FatalCount; ++i)
        if (FatalSignals[i] == sig) sigaction(sig, &Saved[i], nullptr);
    raise(sig);
}

}   // namespace

bool RestoreTerminalNow() {
    if (!Armed) return false;
    GiveBack.Send(Fd);
    return true;
}

void ArmRetake(const termios* modes, std::string_view bytes) { Retake.Set(modes, bytes); }

void RetakeTerminalNow() {
    if (Armed) Retake.Send(Fd);
}

void ArmCrashRestore(int fd, const termios* modes, std::string_view bytes) {
    Fd = fd;
    GiveBack.Set(modes, bytes);
    if (Armed) return;
    struct sigaction sa = {};
    sa.sa_handler = OnFatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_NODEFER;   // the raise inside must reach the handler put back
    for (int i = 0; i < FatalCount; ++i) sigaction(FatalSignals[i], &sa, &Saved[i]);
    Armed = true;
}

void DisarmCrashRestore() {
    if (!Armed) return;
    for (int i = 0; i < FatalCount; ++i) sigaction(FatalSignals[i], &Saved[i], nullptr);
    Armed = false;
}

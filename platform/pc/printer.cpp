// SPDX-License-Identifier: MIT
// Printer status from the device, the target kind or a status file.
#include "platform/pc/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace pc {
namespace {

TPrinterTarget TargetKind = ptNone;
int TargetFd = -1;

constexpr uint8_t StatusReady = 0x90;
constexpr uint8_t StatusOffLine = 0x00;

// "30h", "0x30" or "48", blanks around it allowed; -1 for anything else.
int ParseStatus(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    text.erase(0, start);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.erase(0, 2);
        base = 16;
    } else if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H')) {
        text.pop_back();
        base = 16;
    }
    if (text.empty()) return -1;
    for (unsigned char c : text) {
        if (base == 10 ? !std::isdigit(c) : !std::isxdigit(c)) return -1;
    }
    if (text.size() > 4) return -1;
    const long value = std::strtol(text.c_str(), nullptr, base);
    return value <= 0xFF ? static_cast<int>(value) : -1;
}

// The first line of the file, or "" when it has none. The open never
// blocks: a device gives what it has at once, and a FIFO is given a second
// for a writer to answer; a writer that leaves without writing (one that
// had answered the read before) is waited past.
std::string FirstLine(const char* path) {
    // Real time even under the fake clock: the wait is the writer's.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto msLeft = [&] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(left.count(), 0));
    };
    for (;;) {
        const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return "";
        struct stat st {};
        const bool fifo = fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
        if (fifo) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, msLeft());
        }
        char buf[32];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) < 0 && errno == EINTR) {
        }
        close(fd);
        if (n > 0) {
            const std::string text(buf, static_cast<std::size_t>(n));
            return text.substr(0, text.find('\n'));
        }
        if (!fifo || msLeft() == 0) return "";
        usleep(1000);
    }
}

uint8_t StatusFromFile(const char* path) {
    const int value = ParseStatus(FirstLine(path));
    return value < 0 ? StatusOffLine : static_cast<uint8_t>(value);
}

uint8_t StatusFromDevice(int fd) {
    int reg = 0;
    if (ioctl(fd, LPGETSTATUS, &reg) == 0) return static_cast<uint8_t>((reg ^ 0x48) & 0xFF);
    return errno == ENOTTY || errno == EINVAL ? StatusReady : StatusOffLine;
}

}   // namespace

void SetPrinterTarget(uint8_t port, TPrinterTarget kind, int fd) {
    if (port != 0) return;
    TargetKind = kind;
    TargetFd = fd;
}

uint8_t PrinterStatusByte(uint8_t port) {
    if (port != 0) return StatusOffLine;
    const char* statusFile = std::getenv("READER_LPT1_STATUS");
    if (statusFile != nullptr && *statusFile != '\0') return StatusFromFile(statusFile);
    switch (TargetKind) {
    case ptDevice: return StatusFromDevice(TargetFd);
    case ptFile:
    case ptPipe: return StatusReady;
    default: return StatusOffLine;
    }
}

}   // namespace pc

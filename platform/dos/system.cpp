// SPDX-License-Identifier: MIT
// Environment, the program's own path and the version of the system.
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {

std::string GetEnv(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    // An unset variable and one set to nothing both come back empty, so callers cannot tell them
    // apart.
    return value != nullptr ? value : "";
}

std::string ProgramPath() {
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        // readlink adds no terminator and cuts a long path silently, so a result that fills the
        // buffer may be incomplete: 256 bytes read into 256 are tried again with 512.
        if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

TDosVersion ParseKernelRelease(std::string_view release) {
    // Each number stops at its first non-digit and is kept within a byte.
    auto number = [&release]() {
        unsigned value = 0;
        while (!release.empty() && release.front() >= '0' && release.front() <= '9') {
            // Clamping at each digit also keeps the product from overflowing: 300 goes 3, 30, 255,
            // and further digits leave it at 255.
            value = std::min(value * 10 + static_cast<unsigned>(release.front() - '0'), 255u);
            release.remove_prefix(1);
        }
        return static_cast<uint8_t>(value);
    };
    const uint8_t major = number();
    if (release.empty() || release.front() != '.') return TDosVersion{major, 0};
    release.remove_prefix(1);
    // A release of 6.10.3 gives 6 and 10.
    return TDosVersion{major, number()};
}

TDosVersion DosVersion() {
    utsname u{};
    if (uname(&u) != 0) return TDosVersion{0, 0};
    return ParseKernelRelease(u.release);
}

}   // namespace dos

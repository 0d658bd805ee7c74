// SPDX-License-Identifier: MIT
#include "platform/dos/printertarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos.h"

namespace dos {

namespace {

// True when a directory of path holds an lp that may be run.
bool HasSpooler(const std::string& path) {
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string dir = path.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/') continue;   // a relative entry would follow the current directory
        const std::string lp = dir + "/lp";
        struct stat st {};
        if (stat(lp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(lp.c_str(), X_OK) == 0) return true;
    }
    return false;
}

}   // namespace

std::string ChoosePrinterTarget(const std::vector<std::string>& devices, const std::string& path) {
    for (const std::string& device : devices) {
        struct stat st {};
        if (stat(device.c_str(), &st) == 0) return device;
    }
    return HasSpooler(path) ? "|lp" : "";
}

std::string DefaultPrinterTarget() { return ChoosePrinterTarget({"/dev/lp0", "/dev/usb/lp0"}, GetEnv("PATH")); }

}   // namespace dos

#include "platform/dos/workplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"

namespace dos {
namespace {

std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

bool OwnDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        NoteError(errno);
        return false;
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        NoteError(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        NoteError(S_ISLNK(st.st_mode) ? "A symbolic link" : S_ISDIR(st.st_mode) ? "Another user's directory"
                                                                                 : "Not a directory");
        return false;
    }
    return true;
}

std::string WorkPlaceName(std::string_view dir) {
    uint64_t hash = 1469598103934665603ull;   // FNV-1a
    for (const char c : dir) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    std::string_view last = dir;
    while (last.size() > 1 && last.back() == '/') last.remove_suffix(1);
    if (const std::size_t slash = last.rfind('/'); slash != std::string_view::npos) last.remove_prefix(slash + 1);
    std::string name;
    for (const char c : last.substr(0, 48)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        name += plain ? c : '_';
    }
    if (name.empty() || name == "." || name == "..") name = "book";
    char tail[24];
    std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(hash));
    return name + tail;
}

bool ClosedToUser(const std::string& dir) {
    if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return false;
    return errno == EROFS || errno == EACCES || errno == EPERM;
}

int WorkPlace(const std::string& dir, std::string& place) {
    place = dir;
    if (!ClosedToUser(dir)) return deOk;
    std::vector<std::string> bases;
    if (const std::string runtime = GetEnv("XDG_RUNTIME_DIR"); !runtime.empty())
        bases.push_back(Trimmed(runtime) + "/quirestack-reader");
    std::string tmp = GetEnv("TMPDIR");
    if (tmp.empty()) tmp = "/tmp";
    bases.push_back(Trimmed(tmp) + "/quirestack-reader-" + std::to_string(geteuid()));
    for (const std::string& base : bases) {
        const std::string sub = base + "/" + WorkPlaceName(dir);
        if (OwnDirectory(base) && OwnDirectory(sub)) {
            place = sub;
            return deOk;
        }
    }
    return deAccessDenied;
}

void RemoveLeftoversBeside(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const std::string stem = (slash == std::string::npos ? name : name.substr(slash + 1)) + ".";
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        const std::string entry = e->d_name;
        if (entry.compare(0, stem.size(), stem) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(entry.c_str() + stem.size(), &end, 10);
        if (pid <= 0 || end == entry.c_str() + stem.size() || *end != '-') continue;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlink((dir + entry).c_str());
    }
    closedir(d);
}

}  // namespace dos

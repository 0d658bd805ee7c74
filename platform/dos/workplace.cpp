// SPDX-License-Identifier: MIT
#include "platform/dos/workplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"
#include "platform/dos/privatedir.h"
#include "platform/dos/process/processes.h"

namespace dos {
namespace {

// Picks the directory for a work file: the book's own unless the user may not write there, else
// the first private candidate that passes. The subdirectory is named from the book directory's
// path, so a later run that settles on the same base finds the same place. Clean-up is separate
// and goes by the process id in a leftover's name.
std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}   // namespace

std::string WorkPlaceName(std::string_view dir) {
    uint64_t hash = 1469598103934665603ull;   // FNV-1a
    for (const char c : dir) {
        // The hash covers dir as given, while the readable part drops trailing slashes:
        // "/books/guide" and "/books/guide/" both start "guide-" but end differently, so callers
        // must spell a path one way.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    std::string_view last = dir;
    while (last.size() > 1 && last.back() == '/') last.remove_suffix(1);
    if (const std::size_t slash = last.rfind('/'); slash != std::string_view::npos) last.remove_prefix(slash + 1);
    std::string name;
    for (const char c : last.substr(0, 48)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        name += plain ? c : '_';
    }
    // The path "/" leaves nothing after its slash and so becomes "book".
    if (name.empty() || name == "." || name == "..") name = "book";
    char tail[24];
    std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(hash));
    return name + tail;
}

bool ClosedToUser(const std::string& dir) {
    // Making a file needs both write and search permission on the directory, checked here for the
    // effective user, as the create itself would be.
    if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return false;
    return errno == EROFS || errno == EACCES || errno == EPERM;
}

int WorkPlace(const std::string& dir, std::string& place, std::string& why) {
    place = dir;
    why.clear();
    // Any other trouble is the current directory's to report, at the create.
    if (!ClosedToUser(dir)) return deOk;
    const std::string user = "quirestack-reader-" + std::to_string(geteuid());
    std::vector<std::string> bases;
    if (const std::string runtime = GetEnv("XDG_RUNTIME_DIR"); !runtime.empty())
        bases.push_back(Trimmed(runtime) + "/quirestack-reader");
    std::vector<std::string> temps = {"/tmp"};
    // TMPDIR goes ahead of /tmp; trimming first keeps "/tmp/" from being listed a second time.
    if (const std::string tmp = GetEnv("TMPDIR"); !tmp.empty() && Trimmed(tmp) != "/tmp")
        temps.insert(temps.begin(), Trimmed(tmp));
    for (const std::string& tmp : temps) bases.push_back(tmp + "/" + user);
    const auto use = [&](const std::string& base) {
        const std::string sub = base + "/" + WorkPlaceName(dir);
        std::string refused;
        // The base must pass before anything is made inside it. place changes only once both pass,
        // so after a failure it is still dir.
        if (PrivateDirectory(base, refused) && PrivateDirectory(sub, refused)) {
            place = sub;
            return true;
        }
        if (why.empty()) why = refused;   // the first refusal is the place the user would look
        return false;
    };
    for (const std::string& base : bases)
        if (use(base)) return deOk;
    // Last, a directory nobody can have made before us, made once a run.
    static std::string fresh;
    if (!fresh.empty() && use(fresh)) return deOk;
    for (const std::string& tmp : temps) {
        std::string name = tmp + "/" + user + "-XXXXXX";
        // mkdtemp writes the chosen letters over the X's in name, so use and fresh get the real
        // path.
        if (mkdtemp(name.data()) && use(name)) {
            fresh = name;
            return deOk;
        }
    }
    NoteError(why.c_str());
    return deAccessDenied;
}

void RemoveLeftoversBeside(const std::string& name, const std::string& infix) {
    const std::size_t slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "./" : name.substr(0, slash + 1);
    const std::string stem = (slash == std::string::npos ? name : name.substr(slash + 1)) + infix;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        const std::string entry = e->d_name;
        if (entry.compare(0, stem.size(), stem) != 0) continue;
        char* end = nullptr;
        // With name "a/TEXT" and infix ".", the entry "TEXT.1234-0" leaves "1234-0" after the
        // stem: the number stops at "-" and gives 1234. "TEXT.1234" has no "-" and stays.
        const long pid = std::strtol(entry.c_str() + stem.size(), &end, 10);
        if (pid <= 0 || end == entry.c_str() + stem.size() || *end != '-') continue;
        if (ProcessRuns(pid)) continue;
        std::error_code ec;
        // A failed removal lands in ec, and the loop goes on to the next entry.
        std::filesystem::remove_all(dir + entry, ec);   // a link itself, never what it names
    }
    closedir(d);
}

}   // namespace dos

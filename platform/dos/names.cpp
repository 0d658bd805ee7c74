// SPDX-License-Identifier: MIT
// Names as DOS finds them, full paths and the current directory.
//
// ResolveName matches only the last part case-insensitively (ASCII
// letters); where several entries match, the first in byte order wins, so
// the choice does not depend on the directory's order. FullPath keeps a
// trailing separator (and gives the current directory with one for an
// empty name), as DOS's full name of "DIR\" does. When the current
// directory cannot be read (it was removed), relative names are taken from
// the root. ChDir(":") is a change to the empty drive and does nothing.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"

namespace dos {
namespace {

std::string Slashed(std::string_view name) {
    std::string s(name);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}   // namespace

std::string ResolveName(std::string_view name) {
    const std::string path = Slashed(name);
    if (path.empty() || Exists(path)) return path;
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string last = path.substr(dir.size());
    if (last.empty() || last == "." || last == "..") return path;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return path;
    std::string best;
    while (const dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, last.c_str()) == 0 && (best.empty() || best > e->d_name)) best = e->d_name;
    }
    closedir(d);
    return best.empty() ? path : dir + best;
}

bool FindAny(std::string_view name) { return !name.empty() && Exists(ResolveName(name)); }

bool IsDirectory(std::string_view name) {
    struct stat st {};
    return !name.empty() && stat(ResolveName(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetCurDir() {
    std::vector<char> buf(256);
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string FullPath(std::string_view name) {
    const std::string path = Slashed(name);
    const std::string whole = !path.empty() && path[0] == '/' ? path : GetCurDir() + "/" + path;
    std::vector<std::string_view> parts;
    std::string_view rest(whole);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string full;
    for (std::string_view part : parts) {
        full += '/';
        full += part;
    }
    if (full.empty() || path.empty() || path.back() == '/') full += '/';
    return full;
}

int ChDir(std::string_view dir) {
    if (dir.empty() || dir == ":") return deOk;
    const std::string path = ResolveName(dir);
    return chdir(path.c_str()) == 0 ? deOk : DirectoryError(errno, path);
}

}   // namespace dos

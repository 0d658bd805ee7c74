// SPDX-License-Identifier: MIT
// Listing the subdirectories of a directory.
#include "platform/dos/dir.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/deviceio.h"
#include "platform/dos/dos.h"

namespace dos {

int ListSubdirectories(std::string_view dir, std::vector<std::string>& names) {
    names.clear();
    std::string path = dir.empty() ? "." : ResolveName(dir);
    DIR* d = opendir(path.c_str());
    if (d == nullptr) return DirectoryError(errno, path);
    // The names are appended directly to path below, so it must end in a slash.
    if (path.back() != '/') path += '/';
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // stat follows links, so a link to a directory is listed, while a dangling link fails here
        // and is skipped.
        if (stat((path + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int folded = strcasecmp(a.c_str(), b.c_str());
        // Names equal but for case still need a fixed order: "Docs" and "docs" fold to the same,
        // and byte order puts "Docs" first.
        return folded != 0 ? folded < 0 : a < b;
    });
    return deOk;
}

}   // namespace dos

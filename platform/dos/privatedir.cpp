// SPDX-License-Identifier: MIT
#include "platform/dos/privatedir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dos {

// Makes the directory if it is missing, then checks that it is a real directory of the effective
// user's and closes it to others. The name is looked at first with lstat, then the open descriptor
// decides on owner and mode. Each refusal goes through fail, which fills why and gives false; on
// success why is left untouched.
bool PrivateDirectory(const std::string& path, std::string& why) {
    const auto fail = [&](const std::string& reason) {
        why = path + " " + reason;
        return false;
    };
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(std::string("cannot be made: ") + std::strerror(errno));
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return fail(std::string("cannot be looked at: ") + std::strerror(errno));
    if (S_ISLNK(st.st_mode)) return fail("is a symbolic link");
    if (!S_ISDIR(st.st_mode)) return fail("is not a directory");
    // Looked at again through a descriptor, so that what is checked and
    // changed is the directory itself, even if the name is swapped meanwhile.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ELOOP ? "is a symbolic link" : std::string("cannot be opened: ") + std::strerror(errno));
    bool ok = fstat(fd, &st) == 0;
    if (!ok) fail(std::string("cannot be looked at: ") + std::strerror(errno));
    else if (st.st_uid != geteuid()) ok = fail("belongs to another user");
    else if ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0) {
        // st still holds the mode from before the failed fchmod: 0755 has 055 set for group and
        // others, and is printed as 0755.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        ok = fail(std::string("is open to others (mode ") + mode +
                  ") and cannot be made private: " + std::strerror(errno));
    }
    close(fd);
    return ok;
}

}   // namespace dos

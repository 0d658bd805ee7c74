// SPDX-License-Identifier: MIT
#include "platform/dos/cachedir.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/dos/deviceio.h"

namespace dos {

namespace {

// Reads errno, so it has to run before another call can change it.
std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// False for null, empty and relative paths, which lets UserCacheDirectory pass over such a
// variable and try the next one. With neither usable it returns an empty string.
bool Absolute(const char* path) { return path && path[0] == '/'; }

}   // namespace

std::string UserCacheDirectory() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); Absolute(xdg)) return xdg;
    if (const char* home = std::getenv("HOME"); Absolute(home)) return std::string(home) + "/.cache";
    return "";
}

// Builds a file name from the last part of the path, at most 48 bytes with unusual ones made '_',
// and a hash of the whole path. "/a/My Book" gives "My_Book-" and eight hex digits. The hash keeps
// apart documents of the same name in different folders, and names that differ just in replaced or
// cut characters.
std::string CacheKey(const std::string& document) {
    std::string name = document.substr(document.rfind('/') + 1).substr(0, 48);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_' || c == '+';
        if (!plain) c = '_';
    }
    // A path ending in '/' leaves no name, and a leading dot would make a hidden one.
    if (name.empty() || name[0] == '.') name.insert(0, "_");
    uint32_t hash = 2166136261u;   // FNV-1a
    for (unsigned char c : document) hash = (hash ^ c) * 16777619u;
    char tail[16];
    std::snprintf(tail, sizeof tail, "-%08x", hash);
    return name + tail;
}

// Makes each missing parent in turn, for the user alone. made gets the directories this call
// created, parents first, and keeps them on failure too, so that the caller can undo them with
// RemoveEmptyDirectories.
bool MakeDirectories(const std::string& dir, std::string& error, std::vector<std::string>& made) {
    for (std::size_t at = 0; at != std::string::npos;) {
        // Searching from at + 1 skips the leading slash: "/a/b" gives "/a", then "/a/b" when no
        // slash is left, and npos ends the loop.
        at = dir.find('/', at + 1);
        const std::string part = dir.substr(0, at);
        if (mkdir(part.c_str(), 0700) == 0) {
            made.push_back(part);
            continue;
        }
        if (errno == EEXIST) {
            struct stat st {};
            // stat follows links, so a link to a directory will do.
            if (stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
            errno = ENOTDIR;
        }
        error = Reason("cannot make the directory " + part);
        return false;
    }
    return true;
}

bool MakeScratchDirectory(const std::string& prefix, std::string& made, std::string& error) {
    made = prefix + "XXXXXX";
    // mkdtemp replaces the X's in made itself with the name it chose.
    if (mkdtemp(made.data())) return true;
    NoteError(errno);
    error = Reason("cannot make a directory in " + std::filesystem::path(prefix).parent_path().string());
    made.clear();
    return false;
}

void RemoveEmptyDirectories(const std::vector<std::string>& dirs) {
    // Last made first, so children go before their parents. rmdir refuses a directory that has
    // something in it, so those stay.
    for (auto d = dirs.rbegin(); d != dirs.rend(); ++d) rmdir(d->c_str());
}

void RemoveTree(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Links are left out, so RemoveStaleDirectories doesn't judge a link by its target's age. A
// directory that can't be read yields an empty list.
std::vector<std::string> Subdirectories(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto i = std::filesystem::directory_iterator(dir, ec); !ec && i != std::filesystem::directory_iterator();
         i.increment(ec)) {
        if (i->path().filename().string().rfind(prefix, 0) != 0 || i->is_symlink(ec) || !i->is_directory(ec)) continue;
        found.push_back(i->path().string());
    }
    return found;
}

void RemoveStaleDirectories(const std::string& dir, const std::string& prefix, int64_t maxAgeSeconds) {
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const std::string& sub : Subdirectories(dir, prefix)) {
        std::error_code ec;
        // A directory's time changes when entries directly in it are added, removed or renamed,
        // not when a file in it is rewritten.
        const auto changed = std::filesystem::last_write_time(sub, ec);
        if (!ec && now - changed > std::chrono::seconds(maxAgeSeconds)) RemoveTree(sub);
    }
}

bool StampOf(const std::string& path, TFileStamp& stamp, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return error = Reason("cannot read " + path), false;
    stamp.Size = st.st_size;
    stamp.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::string RealPath(const std::string& path, std::string& error) {
    // With a null buffer realpath allocates the result, which has to be freed here. It fails for a
    // path that doesn't exist.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return error = Reason("cannot read " + path), "";
    std::string result = real;
    free(real);
    return result;
}

// Tries three ways in turn: a plain rename, which works where target is missing or an empty
// directory; an exchange of the two in one step; and moving the old one aside first. Just the last
// has a moment with nothing at target.
bool ReplaceDirectory(const std::string& newDir, const std::string& target, std::string& error) {
    if (rename(newDir.c_str(), target.c_str()) == 0) return true;
    // These two codes mean that target has contents; another error would not be cured by the ways
    // below.
    if (errno != EEXIST && errno != ENOTEMPTY) return error = Reason("cannot move the book to " + target), false;
    if (renameat2(AT_FDCWD, newDir.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        RemoveTree(newDir);   // it holds the old one now
        return true;
    }
    const std::string aside = newDir + ".old";
    if (rename(target.c_str(), aside.c_str()) != 0) return error = Reason("cannot move the old book " + target), false;
    if (rename(newDir.c_str(), target.c_str()) != 0) {
        error = Reason("cannot move the book to " + target);
        // The old one back in its place; where even that fails, say so.
        if (rename(aside.c_str(), target.c_str()) != 0) error += "; " + Reason("the old book could not be put back");
        return false;
    }
    RemoveTree(aside);
    return true;
}

// Gives 0 for a file that is missing, empty, not regular or without a leading number, so callers
// can't tell these from a stored 0.
int ReadNumberFile(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a pipe with no writer; O_NOFOLLOW refuses a link
    // as the last part of the path.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    char text[16] = {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One byte less than the zeroed array, so the text stays terminated for strtol.
    const ssize_t got = regular ? read(fd, text, sizeof text - 1) : -1;
    close(fd);
    if (got <= 0) return 0;
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

bool WriteNumberFile(const std::string& path, int number, std::string& error) {
    // The temporary file sits beside path, as rename can't cross file systems. A reader sees the
    // old number or the new one, never half of it.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return error = Reason("cannot write " + path), false;
    const std::string text = std::to_string(number) + "\n";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the chain, so the descriptor is released even after a failed write, and
    // the rename happens just when both succeeded.
    ok = close(fd) == 0 && ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = Reason("cannot write " + path);
        unlink(temp.c_str());
    }
    return ok;
}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

// Puts the controlling terminal in place of standard input, so that keys can be read after input
// came from elsewhere. False if the process has no such terminal.
bool InputFromTerminal() {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return false;
    const bool moved = isatty(tty) && dup2(tty, STDIN_FILENO) == STDIN_FILENO;   // dup2 leaves 0 open on exec
    close(tty);
    return moved;
}

// True for pipes, sockets and regular files. Terminals and other character devices such as
// /dev/null don't count, nor does a closed descriptor, where fstat fails.
bool BringsData(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISREG(st.st_mode));
}

}   // namespace dos

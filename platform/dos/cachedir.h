// SPDX-License-Identifier: MIT
// The user's cache and the few file services a cache of made files needs,
// beyond what DOS offers: where the cache is, a directory tree made or
// removed whole, what tells that a file has changed, and a directory put in
// another's place at once. Failures come back as a sentence fragment with
// the system's reason ("cannot make X: Permission denied").
//   - The cache is $XDG_CACHE_HOME when that is an absolute path (a relative
//     one is ignored, as the XDG rules say), else $HOME/.cache; directories
//     made in it are the user's alone (mode 0700).
//   - A file's stamp is its size and modification time (to the nanosecond),
//     links followed.
//   - ReplaceDirectory renames a new directory onto the target; when the
//     target exists the two are exchanged in one step, so someone looking at
//     the target sees the old or the new, never neither, and the old one is
//     then removed. Where the file system cannot exchange, the old one is
//     moved aside first.
//   - A directory a killed run left (a scratch directory nobody will finish)
//     is removed once it is a day old.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// "" when neither XDG_CACHE_HOME nor HOME gives an absolute path.
std::string UserCacheDirectory();
// The name a file's entry has in the cache, for its absolute path: its
// file name in characters any shell takes as they are, then 8 hex digits of
// a hash of the whole path. The state directory keys its books alike.
std::string CacheKey(const std::string& path);
// made receives the directories that were new, parents first, so that a
// failed run can take back what it made.
bool MakeDirectories(const std::string& dir, std::string& error, std::vector<std::string>& made);
// Removes those of dirs that are empty, the last first.
void RemoveEmptyDirectories(const std::vector<std::string>& dirs);
// A new directory named prefix and six random characters; on a failure
// LastErrorText (dos.h) gives the system's reason alone.
bool MakeScratchDirectory(const std::string& prefix, std::string& made, std::string& error);
void RemoveTree(const std::string& dir);
// The directories in dir (not links to one) whose names start with prefix.
std::vector<std::string> Subdirectories(const std::string& dir, const std::string& prefix);
// Removes the directories in dir whose names start with prefix and that
// have not changed for maxAgeSeconds: what a run that was killed left.
void RemoveStaleDirectories(const std::string& dir, const std::string& prefix, int64_t maxAgeSeconds);

struct TFileStamp {
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};
bool StampOf(const std::string& path, TFileStamp& stamp, std::string& error);
// The absolute path of an existing file, links resolved; "" with error set
// when it has none.
std::string RealPath(const std::string& path, std::string& error);

bool ReplaceDirectory(const std::string& newDir, const std::string& target, std::string& error);

// A small file of one number (a made book's version): 0 when it is
// missing or holds no number; written whole under a temporary name.
int ReadNumberFile(const std::string& path);
bool WriteNumberFile(const std::string& path, int number, std::string& error);

// True when the descriptor is a terminal (for a progress line on standard error).
bool IsTerminal(int fd);
// True when the descriptor brings data: a pipe, a FIFO, a socket or a
// regular file; false for a terminal, /dev/null and other devices.
bool BringsData(int fd);
// Once standard input has been read as a document: the controlling terminal
// becomes standard input, so the keys and the shell of Drop to DOS read the
// terminal rather than the ended pipe. False when there is none.
bool InputFromTerminal();

}   // namespace dos

// SPDX-License-Identifier: MIT
// Directories that are the user's alone: the work file's place outside the
// book, the cache of made books, the state of places and bookmarks. On a
// machine shared with others a directory in a common place (/tmp, a 1777
// XDG_CACHE_HOME) may have been made or linked there by someone else
// before us, to read or replace what we write into it. So such a directory
// is used only when it is a directory (not a symbolic link to one), owned
// by the user, and open to nobody else: one of the user's own with wider
// modes is set to 0700 first, and refused when that fails. A missing one is
// made with mode 0700.
#pragma once
#include <string>

namespace dos {

// True when path is (or has been made) a private directory as above; false
// with why naming path and the reason ("/tmp/quirestack-reader-65534
// belongs to another user").
bool PrivateDirectory(const std::string& path, std::string& why);

}   // namespace dos

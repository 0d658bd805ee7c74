// SPDX-License-Identifier: MIT
// The user's state directory: what the reader keeps between runs that no
// cache clean-up may take (the place in a made book, the bookmark of a book
// whose directory the user cannot write). The root is
// $XDG_STATE_HOME/quirestack-reader when XDG_STATE_HOME is an absolute path
// (a relative one is ignored, as the XDG rules say), else
// $HOME/.local/state/quirestack-reader; each book has a directory in it
// named by its key, the name its made book has in the cache
// (CacheKey). The root and a book's directory are made 0700 and trusted
// only as directories of the user's own that are no links, before anything
// is written into them.
#pragma once
#include <string>

namespace dos {

// The book's directory in the state root, "" when neither XDG_STATE_HOME
// nor HOME gives an absolute path. Nothing is made.
std::string StateDirectory(const std::string& key);

// Makes the book's state directory (and the root, and the directories
// above it that are missing) and checks the root and it; false with a
// sentence fragment in error ("cannot use the state directory X: A symbolic link").
bool MakeStateDirectory(const std::string& key, std::string& error);

}   // namespace dos

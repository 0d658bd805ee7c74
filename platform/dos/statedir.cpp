// SPDX-License-Identifier: MIT
#include "platform/dos/statedir.h"

#include <vector>

#include "platform/dos/cachedir.h"
#include "platform/dos/dos.h"
#include "platform/dos/privatedir.h"

namespace dos {

namespace {

// Works out a book's directory under the user's state root and, on request, makes it. Both
// functions take the root from the same lookup, so the path named and the path made agree while
// the environment stays unchanged.
constexpr char RootName[] = "/quirestack-reader";

std::string StateHome() {
    if (const std::string xdg = GetEnv("XDG_STATE_HOME"); !xdg.empty() && xdg[0] == '/') return xdg;
    if (const std::string home = GetEnv("HOME"); !home.empty() && home[0] == '/') return home + "/.local/state";
    return "";
}

}   // namespace

std::string StateDirectory(const std::string& key) {
    const std::string home = StateHome();
    return home.empty() ? "" : home + RootName + "/" + key;
}

bool MakeStateDirectory(const std::string& key, std::string& error) {
    const std::string home = StateHome();
    if (home.empty()) return error = "no state directory: set HOME or XDG_STATE_HOME", false;
    std::vector<std::string> made;
    if (!MakeDirectories(home, error, made)) return false;
    // The root comes first because the book's directory lies inside it; a refusal of either ends
    // the loop, and its reason goes into error.
    for (const std::string& dir : {home + RootName, home + RootName + "/" + key}) {
        std::string why;
        if (!PrivateDirectory(dir, why)) return error = "cannot use the state directory: " + why, false;
    }
    return true;
}

}   // namespace dos

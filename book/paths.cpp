// SPDX-License-Identifier: MIT
#include "book/paths.h"

#include <vector>
#include "platform/dos/dos.h"

namespace {

// Both separators count alike in the splitting and joining below, so a path may mix them.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Components of a path split at its separators; empty ones dropped.
std::vector<std::string_view> Components(std::string_view path) {
    // The parts are views into path, whose characters must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one past the end to close the last component: "/a//b" gives "a" and "b".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The first colon must be the second character; what stands before it is not checked.
bool HasDrive(std::string_view piece) { return piece.size() >= 2 && piece.find(':') == 1; }

}   // namespace

bool FileExists(std::string_view name) { return !name.empty() && dos::FindAny(name); }

std::string FullName(std::string_view name) {
    if (!name.empty()) return dos::FullPath(name);
    std::string dir = dos::GetCurDir();
    // The root already ends in a separator and gets no second one.
    if (dir.empty() || !IsSeparator(dir.back())) dir += '/';
    return dir;
}

std::string SplitPath(std::string_view name, int piece) {
    // The colon counts as a cut, so "C:X" splits into "C:" and "X".
    std::size_t cut = name.find_last_of("\\/:");
    std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
    std::string_view rest = name.substr(nameStart);
    // The first dot decides: "X.007.BAK" gives "X" and ".007.BAK", and a name that starts with a
    // dot is all extension.
    std::size_t dot = rest.find('.');
    switch (piece) {
    case ppDir: return std::string(name.substr(0, nameStart));
    case ppName: return std::string(rest.substr(0, dot));
    case ppExt: return dot == std::string_view::npos ? std::string() : std::string(rest.substr(dot));
    default: return {};
    }
}

std::string DriveOf(std::string_view name) {
    std::string dir = SplitPath(name, ppDir);
    if (!HasDrive(dir)) return {};
    char c = dir[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return std::string(1, c);
}

std::string DirOf(std::string_view name) {
    std::string dir = SplitPath(name, ppDir);
    if (HasDrive(dir)) dir.erase(0, 2);
    // "C:\BOOKS\X" arrives here as "\BOOKS\" and loses its last separator; a lone "\" stays, as it
    // is the root.
    if (dir.size() > 1 && IsSeparator(dir.back())) dir.pop_back();
    return dir;
}

std::string NameOf(std::string_view name) { return SplitPath(name, ppName); }

std::string ExtOf(std::string_view name) {
    std::string ext = SplitPath(name, ppExt);
    // A lone dot is kept, so "NAME." gives "." while "NAME" gives "".
    if (ext.size() > 1) ext.erase(0, 1);
    return ext;
}

std::string BareName(std::string_view name) { return SplitPath(name, ppName) + SplitPath(name, ppExt); }

// Drops the leading components both paths share, climbs once for each one left in base, then
// descends: "/a/b/c" against "/a/d" gives "../b/c". Components are compared as text, case
// included, and "." or ".." is not resolved, so both paths should be resolved first.
std::string RelativePath(std::string_view path, std::string_view base) {
    std::vector<std::string_view> to = Components(path);
    std::vector<std::string_view> from = Components(base);
    std::size_t common = 0;
    while (common < to.size() && common < from.size() && to[common] == from[common]) ++common;
    std::string rel;
    for (std::size_t i = common; i < from.size(); ++i) rel += "../";
    for (std::size_t i = common; i < to.size(); ++i) {
        rel += to[i];
        if (i + 1 < to.size()) rel += '/';
    }
    bool trailing = !path.empty() && IsSeparator(path.back());
    // A path equal to base stays "" even with a trailing separator, since "/" would mean the root.
    if (trailing && !rel.empty() && rel.back() != '/') rel += '/';
    return rel;
}

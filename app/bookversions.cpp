// SPDX-License-Identifier: MIT
#include "app/bookversions.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/dos/cachedir.h"
#include "platform/dos/dos.h"
#include "platform/dos/filelock.h"

namespace {

// These names begin with a slash, so that each can be appended to a version's directory as it
// stands.
constexpr char LockFile[] = "/.lock";
constexpr char VersionFile[] = "/version";
constexpr char StampFile[] = "/made-from";

// One hold for the whole program. HoldMaking and LeaveVersion take it, and PlaceVersion relies on
// its caller having it.
dos::TFileLock Making;   // while this reader makes or places versions
// Taken shared by PlaceVersion once the version has its final place, and given up by LeaveVersion.
dos::TFileLock Reading;   // the book this reader has open

// Gives up to 4096 bytes of the file, line ends included, so a stamp of several lines can be
// compared whole. A file that cannot be read gives "".
std::string ReadLine(const std::string& path) {
    dos::TFile file;
    if (file.Open(path, dos::omRead, dos::fkRegularOnly) != 0) return "";
    char bytes[4096];
    std::size_t got = 0;
    if (file.Read(bytes, sizeof bytes, got) != 0) return "";
    return std::string(bytes, got);
}

// Beside current, hidden: current's directory, a dot and current's name.
std::string Hidden(const std::string& current, const char* suffix) {
    // For /c/book and ".lock" the result is /c/.book.lock. Without a slash, npos + 1 wraps to 0
    // and the whole of current counts as the name.
    const std::size_t slash = current.rfind('/');
    return current.substr(0, slash + 1) + "." + current.substr(slash + 1) + suffix;
}

// The lock lies beside the versions and not in one of them, so it stays where it is when current
// is replaced.
std::string MakingLock(const std::string& current) { return Hidden(current, ".lock"); }

std::vector<std::string> Beside(const std::string& current) {
    const std::string prefix = Hidden(current, ".next-");
    const std::size_t slash = prefix.rfind('/');
    return dos::Subdirectories(prefix.substr(0, slash), prefix.substr(slash + 1));
}

// The versions, the current one first when there is one.
std::vector<std::string> Versions(const std::string& current) {
    std::vector<std::string> all;
    if (dos::IsDirectory(current)) all.push_back(current);
    for (const std::string& v : Beside(current)) all.push_back(v);
    return all;
}

// The version beside current with the highest number, or "".
std::string NewestBeside(const std::string& current) {
    std::string newest;
    // Numbers are compared, not names, as the end of a name says nothing about age. Of two equal
    // numbers the first listed stays.
    for (const std::string& v : Beside(current))
        if (newest.empty() || VersionNumber(v) > VersionNumber(newest)) newest = v;
    return newest;
}

// Removes the versions beside current that nobody reads, but keep and the
// newest, which waits for its turn.
void RemoveUnread(const std::string& current, const std::string& keep) {
    const std::string newest = NewestBeside(current);
    for (const std::string& v : Beside(current)) {
        dos::TFileLock lock;
        // The names are compared first, so the lock of a version that stays is not even tried. The
        // lock on v is held while its tree is removed.
        if (v != keep && v != newest && lock.TryExclusive(v + LockFile)) dos::RemoveTree(v);
    }
}

}   // namespace

void HoldMaking(const std::string& current, const std::function<void()>& waiting) {
    // Tries again and again rather than blocking, so that waiting() can show progress between the
    // tries.
    while (!Making.TryExclusive(MakingLock(current))) {
        if (!Making.Busy()) return;   // no lock to be had: nobody else can have it either
        waiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void EndMaking() { Making.RemoveAndRelease(); }

std::string FindVersion(const std::string& current, const std::string& stamp, const std::string& firstChapter) {
    // The current version is looked at first, so it wins over a waiting one with the same stamp.
    for (const std::string& v : Versions(current))
        if (ReadLine(v + StampFile) == stamp && dos::FindAny(v + "/" + firstChapter)) return v;
    return "";
}

int VersionNumber(const std::string& dir) { return dos::ReadNumberFile(dir + VersionFile); }

int NextVersionNumber(const std::string& current) {
    // Starting from 0 gives the first version number 1; with versions 3 and 5 there, the next is
    // 6. Call it with the making lock held, or two readers could arrive at the same number.
    int newest = 0;
    for (const std::string& v : Versions(current)) newest = std::max(newest, VersionNumber(v));
    return newest + 1;
}

bool WriteVersionNumber(const std::string& dir, int number, std::string& error) {
    return dos::WriteNumberFile(dir + VersionFile, number, error);
}

std::string PlaceVersion(const std::string& current, const std::string& made, std::string& error) {
    std::string place = made;
    if (made != current) {
        dos::TFileLock old;
        // The lock is tried only when there is a directory to hold it. It stays held through the
        // replacement, so no reader can open the old book halfway.
        if (!dos::IsDirectory(current) || old.TryExclusive(current + LockFile)) {
            if (!dos::ReplaceDirectory(made, current, error)) return "";
            place = current;
        } else if (made.rfind(Hidden(current, ".next-"), 0) != 0) {
            // Read by another reader: the new one waits beside it.
            std::string beside;
            // This makes an empty directory with a name of its own, which the rename below then
            // replaces. A version that already waits beside current skips this branch and is
            // opened where it lies.
            if (!dos::MakeScratchDirectory(Hidden(current, ".next-"), beside, error)) return "";
            if (dos::Rename(made, beside) != 0) {
                error = "cannot move the book to " + beside + ": " + dos::LastErrorText();
                dos::RemoveTree(beside);
                return "";
            }
            place = beside;
        }
    }
    // The version in place has no lock of this reader yet, so it is passed as the one to keep.
    RemoveUnread(current, place);
    if (!Reading.TryShared(place + LockFile)) {
        error = "cannot lock the book in " + place + ": " + dos::LastErrorText();
        return "";
    }
    return place;
}

void LeaveVersion(const std::string& current) {
    if (!Reading.Held()) return;
    // Must come before the exclusive try on current: this reader's own shared lock would make that
    // fail.
    Reading.Release();
    if (!Making.TryExclusive(MakingLock(current))) return;   // another reader is at it: it places them
    const std::string newest = NewestBeside(current);
    dos::TFileLock old;
    std::string error;
    // With current at 4 and a waiting 5, the 5 moves in, but only if no other reader still has
    // current open.
    if (!newest.empty() && VersionNumber(newest) > VersionNumber(current) && old.TryExclusive(current + LockFile))
        dos::ReplaceDirectory(newest, current, error);
    old.Release();
    RemoveUnread(current, "");
    Making.RemoveAndRelease();
}

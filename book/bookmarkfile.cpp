// SPDX-License-Identifier: MIT
#include "book/bookmarkfile.h"

#include "book/bookglobals.h"
#include "book/patchblock.h"
#include "book/paths.h"
#include "platform/dos/cachedir.h"
#include "platform/dos/dos.h"
#include "platform/dos/statedir.h"
#include "platform/dos/workplace.h"

namespace {

// Decides which file holds the bookmark and keeps that choice for the restores and saves that
// follow. ChooseBookmarkFile reads the key and version left by KeepBookmarkInState, so for a made
// book that call has to come first. From then on StateKey is the switch: empty means the file
// beside the book, otherwise one in the state directory. The source, the base directory and the
// version checks all test it.
std::string MadeBookKey;
int MadeBookVersion = 0;
constexpr char VersionSuffix[] = ".version";   // beside the bookmark: whose place it is
std::string StateKey;   // "" while the bookmark is beside the book
std::string BookDir;
std::string BesideBook;
bool DirectoryBookAway = false;

// Copies from into the new file to (written beside it, then renamed) and
// erases from; on any failure from stays and to is not made.
bool MoveFile(const std::string& from, const std::string& to) {
    dos::TFile in, out;
    std::string temp;
    if (in.Open(from, dos::omRead, dos::fkRegularOnly) != 0 || out.CreateBeside(to, temp) != 0) return false;
    int code = 0;
    char buf[4096];
    // Starting got at the full size lets the first read happen; a short read ends the copy, so
    // 10000 bytes go as 4096, 4096 and 1808.
    for (std::size_t got = sizeof buf; code == 0 && got == sizeof buf;) {
        code = in.Read(buf, sizeof buf, got);
        if (code == 0 && got > 0) code = out.Write(buf, got);
    }
    if (code == 0) code = out.Commit();
    // Closed even after an error, but the first failure's code is the one kept.
    if (const int closed = out.Close(); code == 0) code = closed;
    if (code == 0) code = dos::Rename(temp, to);
    if (code != 0) {
        dos::Erase(temp);
        return false;
    }
    in.Close();
    dos::Erase(from);
    return true;
}

}   // namespace

void KeepBookmarkInState(const std::string& key, int version) {
    MadeBookKey = key;
    MadeBookVersion = version;
}

void ChooseBookmarkFile() {
    BookDir = dos::GetCurDir();
    BesideBook = FullName(BookmarkName);
    // Set before the checks, so each early return below leaves the bookmark beside the book.
    BookState.BookmarkFileName = BesideBook;
    StateKey = MadeBookKey;
    DirectoryBookAway = false;
    if (StateKey.empty()) {
        if (!dos::ClosedToUser(BookDir)) return;
        std::string error;
        const std::string real = dos::RealPath(BookDir, error);
        if (real.empty()) return;
        StateKey = dos::CacheKey(real);
        DirectoryBookAway = true;
    }
    const std::string state = dos::StateDirectory(StateKey);
    if (state.empty()) {
        StateKey.clear();
        DirectoryBookAway = false;
        return;
    }
    BookState.BookmarkFileName = state + "/" + BookmarkName.Str();
    std::string why;
    // A place already in the state directory is not replaced. If the move fails, BookmarkSource
    // still finds the file beside the book.
    if (!MadeBookKey.empty() && !FileExists(BookState.BookmarkFileName) && FileExists(BesideBook) &&
        PrepareBookmarkDirectory(why))
        MoveFile(BesideBook, BookState.BookmarkFileName);
}

std::string BookmarkSource() {
    if (StateKey.empty() || FileExists(BookState.BookmarkFileName) || !FileExists(BesideBook))
        return BookState.BookmarkFileName;
    return BesideBook;
}

std::string BookmarkBase() { return StateKey.empty() ? DirOf(BookState.BookmarkFileName) : BookDir; }

bool BookmarkAway() { return DirectoryBookAway; }

bool PrepareBookmarkDirectory(std::string& why) {
    if (StateKey.empty()) return true;
    if (!dos::MakeStateDirectory(StateKey, why)) return false;
    if (NewerPlaceKept()) {
        why = "a newer version of the book, made since, keeps its own place";
        return false;
    }
    return true;
}

bool NewerPlaceKept() {
    // Version 0 turns the check off. For a book of version 3, a kept 4 refuses the save and a kept
    // 3 does not.
    return !StateKey.empty() && MadeBookVersion > 0 &&
           dos::ReadNumberFile(BookState.BookmarkFileName + VersionSuffix) > MadeBookVersion;
}

void NoteBookmarkSaved() {
    std::string why;
    if (!StateKey.empty() && MadeBookVersion > 0)
        dos::WriteNumberFile(BookState.BookmarkFileName + VersionSuffix, MadeBookVersion, why);
}

// SPDX-License-Identifier: MIT
// Where a program's work file goes. A file the program makes for itself
// beside the user's data (the expanded text of a compressed chapter) belongs
// in the current directory; where that directory cannot take it because it
// is read-only or not the user's to write (EROFS, EACCES, EPERM: a book on a
// read-only mount, one installed for every user, another user's
// directory), it goes to the user's own directory instead:
//   $XDG_RUNTIME_DIR/quirestack-reader/    when XDG_RUNTIME_DIR is set,
//   $TMPDIR/quirestack-reader-UID/         when TMPDIR is set,
//   /tmp/quirestack-reader-UID/,
//   /tmp/quirestack-reader-UID-XXXXXX/     made afresh (mkdtemp) once a run,
// the first of them that is a private directory (platform/dos/privatedir.h):
// one another user made or linked is passed over, so nobody can deny the
// reader its work file or read it. Within it, one subdirectory for each book
// directory (made and checked alike): the last part of the directory's
// path and a hash of the whole path, so two read-only books never share a
// work file.
#pragma once
#include <string>
#include <string_view>

namespace dos {

// The directory that holds the work file while dir is current: dir itself,
// or the user's directory above. 0, or the DOS code of the failure (5 when
// no directory of the user's could be made or trusted; place is then dir,
// and why names the first place refused and the reason).
int WorkPlace(const std::string& dir, std::string& place, std::string& why);

// True when dir is there but the user may not make files in it: read-only,
// or not the user's to write (EROFS, EACCES, EPERM). Other trouble is left
// to the create that follows to report.
bool ClosedToUser(const std::string& dir);

// The subdirectory's name for a book directory's full path.
std::string WorkPlaceName(std::string_view dir);

// Removes what a process that has ended left beside name without renaming
// or removing it (a reader killed in the middle of an expansion or a
// bookmark's save, a bookmake killed while it wrote a book): entries named
// NAME, infix, the process id, "-" and anything, whose process is gone; a
// directory goes whole. Those of running processes stay. The temporary
// files of TFile::CreateBeside are NAME.PID-N (infix ".").
void RemoveLeftoversBeside(const std::string& name, const std::string& infix = ".");

}   // namespace dos

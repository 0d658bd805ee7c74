// SPDX-License-Identifier: MIT
// File-name operations shared by the moves, the bookmarks and printing.
//
// On this platform paths are whole POSIX paths: "\" and "/" both separate
// directories and nothing is cut to DOS's 67-character directories or 8.3
// names, so the pieces of a long Linux path come back whole. A drive is a
// letter and a colon at the start of a DOS-style path; Linux paths have none,
// so DriveOf gives "" for them. FullName keeps the case of the name (the file
// system is case-sensitive).
#pragma once
#include <string>
#include <string_view>

// True when any directory entry (file, directory, anything) has this name;
// names are matched as DOS would (exact, else case-insensitively). "" is
// never present.
bool FileExists(std::string_view name);

// The absolute path of name against the current directory, "." and ".."
// resolved. The empty name gives the current directory with a trailing "/".
std::string FullName(std::string_view name);

// Piece 1: directory (up to and including the last "\", "/" or ":");
// piece 2: name (the rest up to its first dot); piece 3: extension (from
// that dot on, dot included). Any other piece is "".
enum TPathPiece { ppDir = 1, ppName = 2, ppExt = 3 };
std::string SplitPath(std::string_view name, int piece);

std::string DriveOf(std::string_view name);   // "C" for C:\X, "" for /x
std::string DirOf(std::string_view name);   // C:\BOOKS\X gives \BOOKS, C:\X gives \ .
std::string NameOf(std::string_view name);
std::string ExtOf(std::string_view name);   // without its dot: GLIMWORT.007 gives 007
// The name without drive and directory: A:\BOOK\GLIMWORT.007 gives GLIMWORT.007.
// Name and extension pieces as they stand, so "" stays "" and "NOEXT" gets no dot.
std::string BareName(std::string_view name);

// The path of the absolute path 'path' relative to the absolute directory
// 'base' ("../x/y" where needed); a trailing separator is kept.
std::string RelativePath(std::string_view path, std::string_view base);

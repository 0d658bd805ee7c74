// SPDX-License-Identifier: MIT
// A book's plan (bookplan.h) as the bytes of a file of ours, so that the
// reader lays a made book out again at another width without pandoc: a
// mark and a version, then the title, authors, date, chapters and blocks,
// numbers as variable-length integers and texts with their lengths. Loading
// checks every length against what is left, so a damaged or foreign file
// is refused, never read past its end.
#pragma once
#include <string>
#include <string_view>
#include "tools/document/bookplan.h"

std::string SaveTree(const TBookPlan& plan);
// False for bytes that are not a whole tree of this version.
bool LoadTree(std::string_view bytes, TBookPlan& plan);

// SPDX-License-Identifier: MIT
// Directory listings for choosing a directory.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// The names of the subdirectories of dir (looked up as any name is; ""
// is the current directory), symbolic links to directories and hidden
// ones included, "." and ".." left out, sorted as DOS users see names:
// letters without regard to case, then byte order. A DOS error code.
int ListSubdirectories(std::string_view dir, std::vector<std::string>& names);

}   // namespace dos

// SPDX-License-Identifier: MIT
// The help file's name, derived from the program's own path: its directory
// and its name up to the first dot, with the extension ".HLP". Case is kept
// (the file system is case-sensitive; opening finds READER.HLP for
// reader.HLP) and nothing is cut, so a long path still names the file.
#pragma once
#include <string>
#include <string_view>

// The name for a program at programPath, made absolute against the current
// directory. An empty program path gives the current directory and the bare
// extension.
std::string MakeHelpFileName(std::string_view programPath);

// The whole help file name of this run.
extern std::string HelpFilePath;
// Sets HelpFilePath and, when it fits, the patch block's HelpFileName; a name
// too long for the field leaves the field as it was rather than store it cut.
void SetHelpFileName(const std::string& name);

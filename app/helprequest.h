// SPDX-License-Identifier: MIT
// Help on F1, served inside the application's GetEvent so that it works in
// every loop: the main one, each modal dialog's and an open menu's. The
// help file is opened afresh for each request (so a file removed or put
// back while the reader runs is noticed at the next F1), and the help
// window opens at the help context of the focused view: the highlighted
// menu item, the open dialog, or the chapter window (0).
#pragma once
#include <string>
#include "platform/tv/system/event.h"

// True while one help request is being served; a further F1 then goes on
// unserved to the help window, which ignores it.
extern bool HelpActive;

// The help file's name as it stands when such a file exists, else the first
// PATH directory (entries separated by ":") that holds a file of its last
// part (READER.HLP for /usr/local/bin/READER.HLP), joined by "/"
// unless the directory ends in one, else the installed help file of the
// running program (InstalledHelpFile); empty when none exists. A directory,
// FIFO or device of the name does not count.
std::string LocateHelpFile();

// Where an installed reader's help lies for a program at programPath:
// <prefix>/share/quirestack-reader/READER.HLP for <prefix>/bin/PROGRAM, the
// program's directory's parent being the prefix. Empty when the path has no
// such parent. So a reader installed anywhere, or a copy of it put into
// another bin/, finds the help installed with it.
std::string InstalledHelpFile(const std::string& programPath);

// Serves a cmHelp event: the help window, or "Could not open help file."
// when there is no file to open (the event is then left as it was, for the
// current loop to ignore). The event is cleared once the window has run or
// been refused for low memory.
void ServeHelp(TEvent& event);

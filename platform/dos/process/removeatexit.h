// SPDX-License-Identifier: MIT
// A scratch directory that goes with the program, however it ends: a clean
// exit, the run-time stop, an ending signal, even SIGKILL. A small process
// of its own (in a session of its own, so the terminal's signals pass it
// by) holds the read end of a pipe whose write end only this program
// holds; when the program is gone the pipe reads as ended, and the process
// removes the directory and ends. It is no child of the program (it is
// started through one that ends at once), so no wait of the program's
// ever meets it.
#pragma once
#include <string>

namespace dos {

// False with error set when the process cannot be started; the directory
// is then the caller's to remove.
bool RemoveAtExit(const std::string& dir, std::string& error);

}   // namespace dos

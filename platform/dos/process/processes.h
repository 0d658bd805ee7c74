// SPDX-License-Identifier: MIT
// Processes other than our children: whether one still runs (for files
// named after the process that made them, which may be swept once it has
// gone), and this program stopped as a job (StopProgram, dos.h).
#pragma once

namespace dos {

// False only when no process of that id exists (another user's counts).
bool ProcessRuns(long pid);
// This program's own id, for the names of the files it makes.
long ProcessId();

}   // namespace dos

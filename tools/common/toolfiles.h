// SPDX-License-Identifier: MIT
// Whole-file reads and writes for the book tools. A read never blocks and
// takes only a regular file (a FIFO, a device or a directory is refused
// with a message), so a tool run on the wrong name ends with a word instead
// of waiting for good. A write goes to a temporary file beside the target,
// every write and the close are checked, and it is renamed over the target
// only when whole: a failed or stopped run never leaves a half-written file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// False with error set to a sentence fragment ("cannot read X: reason").
// A file larger than limit bytes (when not 0) is refused with its size.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, uint64_t limit = 0);
// mode: the permission bits the new file gets (the run bit of a program is kept this way).
bool WriteWholeFile(const std::string& path, std::string_view bytes, unsigned mode, std::string& error);
// The permission bits of an existing file, or 0644 when it cannot be read.
unsigned FileMode(const std::string& path);

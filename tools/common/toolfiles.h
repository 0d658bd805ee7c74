// SPDX-License-Identifier: MIT
// Files as the book tools read and write them. A read takes a file by its
// exact name, never blocks and takes only a regular file (a FIFO, a device
// or a directory is refused with a message), so a tool run on the wrong
// name ends with a word instead of waiting for good. A write goes to a
// temporary file beside the target, every write and the close are checked,
// and it is renamed over the target only when whole: a failed or stopped
// run never leaves a half-written file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/dos/dos.h"

// Opens path for reading; false with error set ("cannot read X: reason",
// X being shown when given, else path).
bool OpenToolInput(dos::TFile& file, const std::string& path, std::string& error, const std::string& shown = {});

// An output file written whole or not at all; one not committed is taken
// away with this object.
class TToolOutput {
public:
    TToolOutput() = default;
    ~TToolOutput() { Abandon(); }
    TToolOutput(const TToolOutput&) = delete;
    TToolOutput& operator=(const TToolOutput&) = delete;
    // mode: the permission bits the new file gets (the run bit of a program is kept this way).
    bool Create(const std::string& path, unsigned mode, std::string& error);
    bool Write(std::string_view bytes);   // false once a write failed
    bool Commit(std::string& error);   // syncs, closes, renames
    void Abandon();

private:
    dos::TFile File;
    std::string Path, Temp, Failed;   // Failed: the first write failure's reason
};

// False with error set to a sentence fragment ("cannot read X: reason").
// A file larger than limit bytes (when not 0) is refused with its size.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, uint64_t limit = 0);
bool WriteWholeFile(const std::string& path, std::string_view bytes, unsigned mode, std::string& error);
// The permission bits of an existing file, or 0644 when it cannot be read.
unsigned FileMode(const std::string& path);

// SPDX-License-Identifier: MIT
// bookpack's files, a block at a time, so that its memory does not grow
// with the chapter. Files are read and written as the tools read and write
// any (tools/common/toolfiles.h). Imploding runs in a thread of its own that
// hands its bytes over a pipe to an explode in the caller's thread, which
// compares them with a second read of the input: the round trip check costs
// no memory and little time. Once an ending signal has come (the caller
// catches them), the input reads as ended, so the work stops at the next
// block.
#pragma once
#include <cstdint>
#include <string>
#include "platform/dos/dos.h"
#include "tools/common/toolfiles.h"

// An input file; false with error set ("cannot read X: reason").
class TPackInput {
public:
    bool Open(const std::string& path, std::string& error);
    // Up to size bytes, 0 at the end or once an ending signal came; -1 on a
    // failure (Error says it).
    long Read(char* buf, unsigned size);
    std::string Error;

private:
    dos::TFile File;
};

// An output file written whole or not at all, in blocks.
class TPackOutput {
public:
    bool Create(const std::string& path, unsigned mode, std::string& error);
    bool Write(const char* buf, unsigned size);   // false once a write failed
    bool Commit(std::string& error);   // flushes, syncs, renames

private:
    bool Flush();
    TToolOutput File;
    std::string Buffer;
};

struct TPackResult {
    unsigned Code = 0;   // implode's or explode's result (dcl.h)
    uint64_t In = 0, Out = 0;   // bytes read and made
    std::string Error;   // a file's failure, "" when none
    bool Same = true;   // imploding: the result explodes to the input
};

// Explodes path into out (none: only checked).
TPackResult ExplodeFile(const std::string& path, TPackOutput* out);
// Implodes path into out (none: only checked), exploding the result again
// as it is made and comparing it with the input.
TPackResult ImplodeFile(const std::string& path, unsigned coding, unsigned dictionary, TPackOutput* out);

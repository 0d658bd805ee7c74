// SPDX-License-Identifier: MIT
// bookpack's files, a block at a time, so that its memory does not grow
// with the chapter. An input is opened as the tools open any (never
// blocking, regular files only); an output is written to a temporary file
// beside its target, every write checked, and renamed over the target only
// when whole. Imploding runs in a thread of its own that hands its bytes
// over a socket to an explode in the caller's thread, which compares them
// with a second read of the input: the round trip check costs no memory and
// little time.
#pragma once
#include <cstdint>
#include <string>

// An input file; false with error set ("cannot read X: reason").
class TPackInput {
public:
    ~TPackInput();
    bool Open(const std::string& path, std::string& error);
    // Up to size bytes, 0 at the end; -1 on a failure (Error says it).
    long Read(char* buf, unsigned size);
    int Error = 0;

private:
    int Fd = -1;
};

// An output file written whole or not at all.
class TPackOutput {
public:
    ~TPackOutput();   // abandons an output not committed
    bool Create(const std::string& path, unsigned mode, std::string& error);
    bool Write(const char* buf, unsigned size);   // false once a write failed
    bool Commit(std::string& error);   // flushes, syncs, renames
    void Abandon();

private:
    bool Flush();
    int Fd = -1;
    int Err = 0;
    std::string Path, Temp;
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

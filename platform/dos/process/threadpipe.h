// SPDX-License-Identifier: MIT
// A pipe between two threads of this program (a socket pair): what one
// writes the other reads, in order, and the writer waits while the pipe is
// full, so neither side holds more than the pipe does. A failed write says
// so instead of raising SIGPIPE; closing the writing side gives the reader
// the end.
#pragma once
#include <cstddef>

namespace dos {

class TThreadPipe {
public:
    TThreadPipe();
    ~TThreadPipe();
    TThreadPipe(const TThreadPipe&) = delete;
    TThreadPipe& operator=(const TThreadPipe&) = delete;

    int Error() const { return Err; }   // errno when it could not be made, else 0
    bool Write(const char* bytes, std::size_t count);   // false when it failed
    long Read(char* buffer, std::size_t size);   // 0 at the end, -1 on a failure
    void CloseWrite();

private:
    int Fds[2] = {-1, -1};   // written at 0, read at 1
    int Err = 0;
};

}   // namespace dos

// SPDX-License-Identifier: MIT
// SIGPIPE held back around the writes of the DOS services, beside the other
// signal work of the platform.
#pragma once
#include <signal.h>

namespace dos {

// While one lives, a write to a pipe whose reader has gone fails with EPIPE
// instead of ending the program: SIGPIPE is held back in this thread, and a
// SIGPIPE the write raised is taken off again before the mask comes back.
class THeldPipeSignal {
public:
    THeldPipeSignal();
    ~THeldPipeSignal();
    THeldPipeSignal(const THeldPipeSignal&) = delete;
    THeldPipeSignal& operator=(const THeldPipeSignal&) = delete;

private:
    sigset_t Saved;
    bool WasPending = false;
};

}   // namespace dos

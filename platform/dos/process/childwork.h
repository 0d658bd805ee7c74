// Work done in a child process at start-up, for a long task that an ending
// signal must be able to stop with everything it started (a converter run
// by the work, say). The child runs the work in a process group of its own,
// with TMPDIR set to a directory the caller owns; meanwhile the parent waits,
// hands on the child's messages and calls a tick at a steady pace (for a
// progress line). An ending signal to the parent while it waits (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) stops the whole group, SIGTERM first and
// SIGKILL after two seconds, waits for it and is returned, so the caller can
// remove what the work left and end. The parent's handlers for those
// signals are put back afterwards. To be used before the terminal is taken:
// the child must not read or write the terminal.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace dos {

using TSendMessage = std::function<void(std::string_view message)>;

struct TChildResult {
    int Code = -1;     // the work's result (128 + the signal when the child itself was killed)
    int Signal = 0;    // the ending signal that came to the parent and stopped the work, else 0
    std::string Error; // the child could not be started (then Code is -1)
};

// work runs in the child and returns its result (0 to 255); messages it
// sends arrive whole and in order at onMessage. onTick runs every tickMs
// while the work goes on.
TChildResult RunInChild(const std::function<int(const TSendMessage& send)>& work,
                        const std::function<void(std::string_view message)>& onMessage,
                        const std::function<void()>& onTick, int tickMs, const std::string& tempDir);

}  // namespace dos

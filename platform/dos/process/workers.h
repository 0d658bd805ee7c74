// SPDX-License-Identifier: MIT
// Worker threads for work that is split over the processors, such as the
// whole-book search. DOS had one thread; here the framework keeps to one
// as well: workers never touch a view, the screen or the event queue, and
// the thread that starts them goes on serving the user (the notice, Esc)
// while it waits for them.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace dos {

// The processors this process may use: those of its affinity mask, no
// more than its cgroup's cpu.max quota allows, at least 1.
int ProcessorCount();
// The processors a cpu.max line ("QUOTA PERIOD") allows, rounded up; 0 for
// no limit ("max") or a line that cannot be read.
int QuotaProcessors(const std::string& cpuMax);

// count threads, each running work(index) once; the destructor waits for
// all of them. A thread that cannot be started leaves its index undone
// and Started lower, so the work must hold up with fewer hands.
class TWorkers {
public:
    TWorkers(int count, std::function<void(int index)> work);
    ~TWorkers();
    TWorkers(const TWorkers&) = delete;
    TWorkers& operator=(const TWorkers&) = delete;

    int Started() const;
    // Waits at most timeoutMs for every worker to return; true once all have.
    bool WaitAll(int timeoutMs);

private:
    struct TState;
    std::unique_ptr<TState> State;
};

}   // namespace dos

// SPDX-License-Identifier: MIT
#include "platform/dos/process/workers.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace dos {

// Works out how many processors this process may use, and runs a set of numbered threads to their
// end. The count starts from the affinity mask and is lowered by cgroup quotas, each rounded up:
// "150000 100000" gives 249999 / 100000 = 2, while "max" gives 0 for no limit. TWorkers starts its
// threads in the constructor, each counts Running down under Lock when its work returns, and the
// destructor joins them.
int QuotaProcessors(const std::string& cpuMax) {
    std::istringstream in(cpuMax);
    std::string quota;
    long period = 0;
    if (!(in >> quota >> period) || quota == "max" || period <= 0) return 0;
    const long q = std::atol(quota.c_str());
    return q > 0 ? static_cast<int>((q + period - 1) / period) : 0;
}

int ProcessorCount() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    int n = sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 0;
    if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
    // The cgroup's limit, the tightest of its own and its parents'.
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        if (line.rfind("0::", 0) != 0) continue;
        // For "/a/b" this tries "/a/b", then "/a", and ends at the empty string.
        for (std::string dir = line.substr(3); !dir.empty(); dir = dir.substr(0, dir.rfind('/'))) {
            std::ifstream max("/sys/fs/cgroup" + dir + "/cpu.max");
            std::string text;
            if (std::getline(max, text) && QuotaProcessors(text) > 0) n = std::min(n, QuotaProcessors(text));
            if (dir == "/") break;
        }
    }
    return std::max(n, 1);
}

struct TWorkers::TState {
    std::function<void(int)> Work;
    std::vector<std::thread> Threads;
    std::mutex Lock;
    std::condition_variable Finished;
    int Running = 0;
};

TWorkers::TWorkers(int count, std::function<void(int index)> work) : State(std::make_unique<TState>()) {
    State->Work = std::move(work);
    TState& s = *State;
    for (int i = 0; i < count; ++i) {
        {
            std::lock_guard<std::mutex> hold(s.Lock);
            // Counted before the thread exists, since a quick worker could otherwise take Running
            // below zero.
            ++s.Running;
        }
        try {
            s.Threads.emplace_back([&s, i] {
                s.Work(i);
                std::lock_guard<std::mutex> hold(s.Lock);
                if (--s.Running == 0) s.Finished.notify_all();
            });
        } catch (const std::system_error&) {   // no more threads: the started ones do the work
            std::lock_guard<std::mutex> hold(s.Lock);
            --s.Running;
            break;
        }
    }
}

TWorkers::~TWorkers() {
    // The threads hold a reference to the state, so it may go only after the joins; work that does
    // not return blocks here.
    for (std::thread& t : State->Threads) t.join();
}

int TWorkers::Started() const { return static_cast<int>(State->Threads.size()); }

bool TWorkers::WaitAll(int timeoutMs) {
    std::unique_lock<std::mutex> hold(State->Lock);
    // The condition is tested before any wait, so this is true at once when all have finished or
    // none started.
    return State->Finished.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return State->Running == 0; });
}

}   // namespace dos

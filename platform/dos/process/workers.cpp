/*
 * Runs one function on several threads, each with its own index, and counts those still running. A
 * thread lowers the count under the lock when its work returns, and the one that reaches zero
 * wakes WaitAll. The destructor joins the threads, so it lasts as long as the work does.
 */
#include "platform/dos/process/workers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace dos {

int ProcessorCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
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
            // Counted before the thread exists, since a quick one could otherwise lower Running
            // first.
            std::lock_guard<std::mutex> hold(s.Lock);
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
            // Takes back the count of the thread that did not start, or WaitAll would never see
            // zero.
            --s.Running;
            break;
        }
    }
}

TWorkers::~TWorkers() {
    for (std::thread& t : State->Threads) t.join();
}

int TWorkers::Started() const { return static_cast<int>(State->Threads.size()); }

// False when the time runs out first; the threads go on and it can be called again.
bool TWorkers::WaitAll(int timeoutMs) {
    std::unique_lock<std::mutex> hold(State->Lock);
    return State->Finished.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return State->Running == 0; });
}

}  // namespace dos

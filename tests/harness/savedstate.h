// SPDX-License-Identifier: MIT
// Global state a test changes, put back whatever the test's outcome: the
// current directory at once, and each variable named with Keep, when the
// object goes (a failed ASSERT returns early, and the next test still finds
// everything as it was). Steps named with AtEnd (a driver unset, say) run
// first, in reverse order.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

class TSavedState {
public:
    TSavedState() : Dir(std::filesystem::current_path()) {}
    ~TSavedState() {
        for (auto step = Steps.rbegin(); step != Steps.rend(); ++step) (*step)();
        std::error_code ec;
        std::filesystem::current_path(Dir, ec);
    }
    TSavedState(const TSavedState&) = delete;
    TSavedState& operator=(const TSavedState&) = delete;

    template <class T>
    TSavedState& Keep(T& variable) {
        Steps.push_back([&variable, saved = variable]() { variable = saved; });
        return *this;
    }
    template <class T, std::size_t N>
    TSavedState& Keep(T (&array)[N]) {
        for (T& element : array) Keep(element);
        return *this;
    }
    TSavedState& AtEnd(std::function<void()> step) {
        Steps.push_back(std::move(step));
        return *this;
    }

private:
    std::filesystem::path Dir;
    std::vector<std::function<void()>> Steps;
};

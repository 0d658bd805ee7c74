// The long chapter the chapter-open benchmarks use, and their arithmetic.
#pragma once
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

constexpr int kLines = 32000;
constexpr int kRuns = 7;

// Line i of the chapter: 60 characters.
inline std::string LineText(int i) {
    std::string s = "Line " + std::to_string(i) + " of the long chapter ";
    s.resize(60, '.');
    return s;
}

inline double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

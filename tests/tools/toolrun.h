// SPDX-License-Identifier: MIT
// Runs a book tool in a fresh temporary directory and reads what it said.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct TToolResult {
    int Code = -1;
    std::string Output;   // standard output and standard error together
};

// One run of a tool that must end with Code and say Message somewhere in
// its output.
struct TToolCase {
    const char* Args;
    int Code;
    const char* Message;
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs "program args" (a shell command line) in Dir.
    TToolResult Run(const std::string& program, const std::string& args) const;
    // Runs each case, and after each the check of what it must have left as it was.
    void ExpectCases(const std::string& program, const std::vector<TToolCase>& cases,
                     const std::function<void()>& unchanged = {}) const;
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;

    std::filesystem::path Dir;
};

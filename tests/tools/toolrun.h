// Runs a book tool in a fresh temporary directory and reads what it said.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>

struct TToolResult {
    int Code = -1;
    std::string Output;   // standard output and standard error together
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs "program args" (a shell command line) in Dir.
    TToolResult Run(const std::string& program, const std::string& args) const;
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;

    std::filesystem::path Dir;
};

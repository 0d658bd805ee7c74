// SPDX-License-Identifier: MIT
#include "tests/tools/toolrun.h"
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

void ToolTest::SetUp() {
    Dir = MakeScratchDir("tools-test-");
    ASSERT_FALSE(Dir.empty());
}

void ToolTest::TearDown() {
    // With an error code remove_all reports a failure here instead of throwing out of the
    // teardown.
    std::error_code ec;
    fs::remove_all(Dir, ec);
}

TToolResult ToolTest::Run(const std::string& program, const std::string& args) const {
    TToolResult r;
    // The shell splits args, so callers quote inside them. With no input to read, a tool that asks
    // for some meets the end of file instead of waiting.
    const std::string command = "cd '" + Dir.string() + "' && '" + program + "' " + args + " 2>&1 </dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads to the end before pclose, so that a tool with much to say can finish writing.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.Output.append(buf, n);
    const int status = pclose(p);
    // A shell ended by a signal gives -1, the same as one that popen could not start.
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void ToolTest::ExpectCases(const std::string& program, const std::vector<TToolCase>& cases,
                           const std::function<void()>& unchanged) const {
    for (const TToolCase& c : cases) {
        SCOPED_TRACE(c.Args);
        const TToolResult r = Run(program, c.Args);
        EXPECT_EQ(r.Code, c.Code) << r.Output;
        EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
        if (unchanged) unchanged();
    }
}

std::string ToolTest::Read(const std::string& name) const { return ReadFile(Dir / name); }

void ToolTest::Write(const std::string& name, const std::string& bytes) const { WriteFile(Dir / name, bytes); }

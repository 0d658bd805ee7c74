// SPDX-License-Identifier: MIT
#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/process/shell.h"
#include "tests/dos/tempdir.h"

namespace {

// Checks which interpreter is started as the user's shell and how its end is turned into a return
// value. The fixture saves and clears COMSPEC and SHELL, each test points them at small scripts
// made by Script, and TearDown puts them back. A script leaves a .ran file holding its argument
// count, which shows both that it ran and how it was called.
class Shell : public TTempDirTest {
protected:
    void SetUp() override {
        TTempDirTest::SetUp();
        for (const char* v : {"COMSPEC", "SHELL"}) {
            const char* value = getenv(v);
            // An unset variable is kept apart from an empty one, so that TearDown can unset it
            // again instead of leaving it empty.
            Saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : Saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        TTempDirTest::TearDown();
    }
    // A stand-in interpreter that records how it was started.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = Dir + "/" + name;
        WriteFile(path, "#!/bin/sh\necho \"$#\" > '" + Dir + "/" + name + ".ran'\n" + body + "\n");
        // Without the execute bit the script could not be started as a program.
        chmod(path.c_str(), 0755);
        return path;
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

TEST_F(Shell, ComspecFirstWithNoArgumentsAndItsStatus) {
    setenv("COMSPEC", Script("comspec", "exit 7").c_str(), 1);
    setenv("SHELL", Script("shell", "exit 1").c_str(), 1);
    EXPECT_EQ(dos::RunShell(), 7);
    EXPECT_EQ(ReadFile("comspec.ran"), "0\n");
    // COMSPEC's failing status is a result, not a reason to go on to SHELL.
    EXPECT_FALSE(std::filesystem::exists("shell.ran"));
}

TEST_F(Shell, ThenShell) {
    setenv("COMSPEC", "", 1);   // set but empty counts as unset
    setenv("SHELL", Script("shell", "exit 3").c_str(), 1);
    EXPECT_EQ(dos::RunShell(), 3);
    EXPECT_EQ(ReadFile("shell.ran"), "0\n");
}

TEST_F(Shell, SignalsAndFailures) {
    setenv("COMSPEC", Script("killed", "kill -TERM $$").c_str(), 1);
    // Death by a signal gives 128 plus its number, here 143.
    EXPECT_EQ(dos::RunShell(), 128 + 15);
    setenv("COMSPEC", (Dir + "/none").c_str(), 1);
    // An interpreter that cannot be started gives -1, which no exit status from 0 to 255 can be
    // mistaken for.
    EXPECT_EQ(dos::RunShell(), -1);
}

TEST_F(Shell, ACdInTheShellDoesNotMoveTheReader) {
    std::filesystem::create_directory("elsewhere");
    // The output path is absolute because the script has changed directory by the time it writes.
    setenv("COMSPEC", Script("cd", "cd elsewhere && pwd > '" + Dir + "/where'").c_str(), 1);
    const auto before = std::filesystem::current_path();
    EXPECT_EQ(dos::RunShell(), 0);
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_NE(ReadFile("where").find("elsewhere"), std::string::npos);
}

}   // namespace

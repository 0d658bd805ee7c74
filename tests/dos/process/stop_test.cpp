// SPDX-License-Identifier: MIT
// StopProgram stops the process as a job is stopped and returns once the
// job is continued: run in a child of its own process group, as a shell
// runs a job, so the system does stop it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos/dos.h"

namespace {

TEST(StopProgram, StopsTheJobAndReturnsWhenItGoesOn) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);
        signal(SIGTSTP, SIG_DFL);
        dos::StopProgram();
        _exit(7);   // reached only after SIGCONT
    }
    setpgid(child, child);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

}   // namespace

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/dos/process/child.h"
#include "platform/dos/process/endingsignals.h"
#include "tests/harness/files.h"

namespace {

using dos::TChild;
using dos::TChildLoop;
using dos::TChildOptions;
using dos::TChildStream;

TChildOptions Piped(bool in, bool out, bool err) {
    TChildOptions o;
    o.In.Kind = in ? TChildStream::Pipe : TChildStream::Null;
    o.Out.Kind = out ? TChildStream::Pipe : TChildStream::Null;
    o.Err.Kind = err ? TChildStream::Pipe : TChildStream::Null;
    o.OwnProcessGroup = true;
    return o;
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

// Ended, or a zombie where nothing has reaped the orphan yet.
bool Gone(pid_t pid) {
    for (int i = 0; pid > 0 && i < 100; ++i) {
        const std::string stat = ReadFileIfAny("/proc/" + std::to_string(pid) + "/stat");
        if (stat.empty() || stat.find(") Z") != std::string::npos) return true;
        usleep(20000);
    }
    return false;
}

// More than a pipe holds goes in and comes out of both outputs at once:
// nothing stalls, nothing is lost, and the code comes back.
TEST(Child, FeedsItsInputAndReadsBothOutputsTogether) {
    TChild child;
    ASSERT_EQ(child.Start({"sh", "-c", "tee /dev/stderr; exit 3"}, Piped(true, true, true)), 0);
    TChildLoop loop;
    loop.Input = std::string(1 << 20, 'q');
    std::size_t out = 0, err = 0;
    loop.OnOut = [&](std::string_view b) { out += b.size(); };
    loop.OnErr = [&](std::string_view b) { err += b.size(); };
    const dos::TChildRun run = dos::RunChild(child, loop);
    EXPECT_EQ(run.Code, 3);
    EXPECT_EQ(run.InputError, 0);
    EXPECT_EQ(out, loop.Input.size());
    EXPECT_EQ(err, loop.Input.size());
}

// Step by step: a child that reads nothing takes what the pipe holds and no
// more, Offer never blocks and says what is left, and Stop ends the whole
// group, what the child started included.
TEST(Child, OfferTakesWhatThePipeHoldsAndStopEndsTheGroup) {
    TChild child;
    ASSERT_EQ(child.Start({"sh", "-c", "sleep 600 & echo $! >&2; sleep 600"}, Piped(true, false, true)), 0);
    const pid_t pid = child.Pid();
    std::string background;
    for (int i = 0; i < 100 && background.find('\n') == std::string::npos; ++i)
        child.Step(20, {}, [&](std::string_view b) { background.append(b); });
    const std::string job(1 << 22, 'x');
    std::string_view left = job;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(child.Offer(left), 0);
    EXPECT_FALSE(left.empty());
    EXPECT_LT(left.size(), job.size());
    child.Step(50, {}, {}, true);
    dos::TRunResult result;
    EXPECT_FALSE(child.Ended(result));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    result = child.Stop(200);
    EXPECT_TRUE(result.Signalled);
    EXPECT_EQ(result.Signal, SIGTERM);
    EXPECT_FALSE(Alive(pid));
    EXPECT_TRUE(Gone(std::atoi(background.c_str()))) << "the background sleep is gone too";
    std::string_view more = "y";
    EXPECT_EQ(child.Offer(more), EPIPE) << "a closed input after the end";
}

TEST(Child, ADeadlineOrAnEndingSignalStopsIt) {
    {
        TChild child;
        ASSERT_EQ(child.Start({"sleep", "600"}, Piped(false, false, false)), 0);
        TChildLoop loop;
        loop.DeadlineMs = 100;
        const dos::TChildRun run = dos::RunChild(child, loop);
        EXPECT_TRUE(run.TimedOut);
        EXPECT_TRUE(run.Signalled);
    }
    dos::CatchEndingSignals();
    TChild child;
    ASSERT_EQ(child.Start({"sleep", "600"}, Piped(false, false, false)), 0);
    TChildLoop loop;
    int ticks = 0;
    loop.TickMs = 20;
    loop.OnTick = [&] {
        if (++ticks == 3) kill(getpid(), SIGHUP);
    };
    const dos::TChildRun run = dos::RunChild(child, loop);
    dos::ReleaseEndingSignals();
    EXPECT_EQ(run.EndingSignal, SIGHUP);
    EXPECT_FALSE(Alive(child.Pid()));
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the handler from before is back";
}

}   // namespace

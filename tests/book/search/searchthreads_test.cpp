// SPDX-License-Identifier: MIT
// The whole-book search's pool is sized to the processors the process may
// use: under an affinity mask of one processor it has one worker.
#include <gtest/gtest.h>
#include <sched.h>

#include "book/search/booksearch.h"
#include "platform/dos/process/workers.h"

namespace {

TEST(SearchThreads, FollowTheAffinityMask) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    int first = 0;
    while (!CPU_ISSET(first, &saved)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int processors = dos::ProcessorCount(), threads = SearchThreads();
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(processors, 1);
    EXPECT_EQ(threads, 1);
    EXPECT_LE(dos::ProcessorCount(), CPU_COUNT(&saved));
    EXPECT_LE(SearchThreads(), 16);
}

TEST(SearchThreads, ACgroupQuotaRoundsUp) {
    struct {
        const char* Line;
        int Processors;
    } cases[] = {{"max 100000", 0}, {"200000 100000", 2}, {"150000 100000", 2}, {"50000 100000", 1},
                 {"", 0},           {"junk", 0},          {"100000 0", 0}};
    for (const auto& c : cases) EXPECT_EQ(dos::QuotaProcessors(c.Line), c.Processors) << c.Line;
}

}   // namespace

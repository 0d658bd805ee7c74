// SPDX-License-Identifier: MIT
// The pipe between two threads: far more than the pipe holds goes across in
// order while the writer waits for the reader, and closing the writing side
// is the reader's end.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/dos/process/threadpipe.h"

namespace {

TEST(ThreadPipe, CarriesMoreThanItHoldsInOrderAndEndsWhenClosed) {
    dos::TThreadPipe pipe;
    ASSERT_EQ(pipe.Error(), 0);
    std::string sent;
    for (int i = 0; sent.size() < (4u << 20); ++i) sent += std::to_string(i) + ",";
    bool written = false;
    std::thread writer([&] {
        for (std::size_t at = 0; at < sent.size(); at += 1000)
            if (!pipe.Write(sent.data() + at, std::min<std::size_t>(1000, sent.size() - at))) return;
        written = true;
        pipe.CloseWrite();
    });
    std::string got;
    char buf[4096];
    for (long n; (n = pipe.Read(buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_TRUE(got == sent) << got.size() << " of " << sent.size() << " bytes";
    EXPECT_EQ(pipe.Read(buf, sizeof buf), 0);   // the end stays the end
}

}   // namespace

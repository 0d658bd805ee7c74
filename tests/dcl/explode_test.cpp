// SPDX-License-Identifier: MIT
// Our explode against StormLib's on damaged streams: the same result, and
// the same bytes up to the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/dcl/dcl.h"
#include "tests/dcl/reference/stormlib.h"
#include "tests/dcl/texts.h"

namespace {

// A failed Implode is recorded but does not end the caller, since ASSERT macros cannot be used in
// a function that returns a value.
std::string Imploded(const std::string& text, unsigned coding, unsigned dict) {
    std::string out;
    EXPECT_EQ(dcl::Implode(text, coding, dict, out), dcl::dcOk);
    return out;
}

TEST(Explode, DamageGivesTheLibrarysResultAndWhatCameBefore) {
    const std::string text = Texts(1, 100000);
    const std::string good = Imploded(text, dcl::dcAscii, 4096);
    struct {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"empty", ""},
        {"four bytes", good.substr(0, 4)},
        {"dictionary 7", good.substr(0, 1) + "\x07" + good.substr(2)},
        {"dictionary and coding both wrong", "Th" + good.substr(2)},
        {"coding 2", "\x02" + good.substr(1)},
        {"cut at a third", good.substr(0, good.size() / 3)},
        {"cut before the end code", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::string ours, theirs;
        const unsigned code = dcl::Explode(c.Bytes, ours);
        const unsigned library = stormlib::Explode(c.Bytes, theirs);
        EXPECT_EQ(code, library);
        EXPECT_NE(code, dcl::dcOk);
        // What came before the damage is the text's own beginning.
        const std::size_t same = std::string(c.What).rfind("cut", 0) == 0 ? ours.size() : 0;
        EXPECT_EQ(text.compare(0, same, ours, 0, same), 0);
        if (same > 0) {
            EXPECT_GT(ours.size(), text.size() / 4);
        }
    }
}

TEST(Explode, MutatedStreamsAgreeWithTheLibraryWhereverItReadsThem) {
    // The library copies from before the start of the text where a damaged
    // distance points there; ours stops at that damage. Everywhere else the
    // two give the same bytes.
    const std::string text = Texts(2, 60000);
    const std::string packed[] = {Imploded(text, dcl::dcAscii, 1024), Imploded(text, dcl::dcBinary, 4096)};
    uint32_t state = 1;
    int bothWhole = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string m = packed[i % 2];
        for (int flips = 1 + i % 4; flips > 0; --flips) {
            state = state * 1103515245u + 12345u;
            m[(state >> 8) % m.size()] ^= static_cast<char>(1 << (state >> 29));
        }
        if (i % 5 == 0) m.resize((state >> 4) % m.size());
        std::string ours, theirs;
        const unsigned code = dcl::Explode(m, ours), library = stormlib::Explode(m, theirs);
        const std::size_t common = std::min(ours.size(), theirs.size());
        ASSERT_EQ(ours.compare(0, common, theirs, 0, common), 0) << i;
        if (code == dcl::dcOk && library == dcl::dcOk) {
            ++bothWhole;
            ASSERT_TRUE(ours == theirs) << i;
        } else if (code != library) {
            ASSERT_EQ(code, dcl::dcDamaged) << i;
        }
    }
    EXPECT_GT(bothWhole, 1000);
}

}   // namespace

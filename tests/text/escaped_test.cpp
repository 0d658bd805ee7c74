// SPDX-License-Identifier: MIT
#include "platform/text/escaped.h"

#include <gtest/gtest.h>

TEST(Escaped, ControlsAndInvalidBytesBecomeEscapesAndTheRestStays) {
    struct Case {
        const char* Name;
        std::string Text, Want;
    };
    // Literals are split after some hex escapes because a following digit such as "e" or "2" would
    // be read into the escape.
    const Case cases[] = {
        {"plain", "heron keeper.epub", "heron keeper.epub"},
        {"letters beyond ASCII",
         "Stra\xC3\x9F"
         "e \xE6\x9C\xAC \xEF\xBF\xBD",
         "Stra\xC3\x9F"
         "e \xE6\x9C\xAC \xEF\xBF\xBD"},
        {"title set and colour", "esc\x1b]2;T\x07\x1b[31mred", "esc\\x1b]2;T\\x07\\x1b[31mred"},
        {"NUL, tab, line end, DEL", std::string("a\0b\tc\nd\x7f", 8), "a\\x00b\\x09c\\x0ad\\x7f"},
        {"C1 CSI as UTF-8",
         "x\xC2\x9B"
         "2J",
         "x\\u009b2J"},
        {"C1 CSI as a lone byte",
         "x\x9B"
         "2J",
         "x\\x9b2J"},
        {"cut sequence at the end", "ab\xE6\x9C", "ab\\xe6\\x9c"},
    };
    for (const auto& c : cases) EXPECT_EQ(utext::Escaped(c.Text), c.Want) << c.Name;
    // With true, line ends stay as they are; without it they become \x0a, as above.
    EXPECT_EQ(utext::Escaped("pandoc: one\n\x1b[2Jtwo\n", true), "pandoc: one\n\\x1b[2Jtwo\n");
}

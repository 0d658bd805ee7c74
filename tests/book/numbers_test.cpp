// SPDX-License-Identifier: MIT
#include "book/numbers.h"

#include <gtest/gtest.h>

namespace {

// Text that is malformed anywhere counts as 0, not as its leading digits: "7a" and "7 " give 0,
// though blanks in front are skipped. Decimal values outside 16 bits give 0 too, while four hex
// digits are taken as a bit pattern, so "$FFFF" is -1.
TEST(StrToInt, TableOfCases) {
    struct {
        const char* Text;
        int16_t Expected;
    } cases[] = {
        {"", 0},          {"abc", 0},         {"7 ", 0},     {" 7", 7},     {"   12", 12},      {"$1F", 31},
        {"$1f", 31},      {"-5", -5},         {"+5", 5},     {"0", 0},      {"007", 7},         {"999", 999},
        {"-", 0},         {"$", 0},           {"- 5", 0},    {"7a", 0},     {"$G", 0},          {" ", 0},
        {"32767", 32767}, {"-32768", -32768}, {"32768", 0},  {"-32769", 0}, {"99999999999", 0}, {"$7FFF", 32767},
        {"$FFFF", -1},    {"$10000", 0},      {"-$10", -16},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToInt(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(IntToStr, SignAndNoPadding) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(31), "31");
    EXPECT_EQ(IntToStr(-5), "-5");
    // The lowest 16-bit value has no positive counterpart in that width.
    EXPECT_EQ(IntToStr(-32768), "-32768");
    EXPECT_EQ(IntToStr(1000), "1000");
}

}   // namespace

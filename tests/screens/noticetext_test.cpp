// SPDX-License-Identifier: MIT
#include "screens/noticetext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only a carriage return splits, and n of them give n + 1 lines: empty text gives one empty line,
// and a return at the end adds an empty last one.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\r') lines.emplace_back();
        else lines.back().push_back(c);
    }
    return lines;
}

TEST(CopyrightNoticeText, ElevenLinesAllButTheFirstCentred) {
    // The view points into a temporary that lives until the end of this statement, which is long
    // enough because Lines copies the characters.
    const auto lines = Lines(CopyrightNoticeText({6, 1}, true, true).View());
    const std::vector<std::string> want = {
        "",
        "\x03Quirestack Press",
        "\x03Presents",
        "\x03",
        "\x03The Quirestack Reader",
        "\x03",
        "\x03"
        "Copyright (C) 2026",
        "\x03Quirestack Press",
        "\x03",
        "\x03This System is using Dos Version 6.1",
        "\x03This is a Color EGA / VGA Type Monitor.",
    };
    EXPECT_EQ(lines, want);
}

TEST(CopyrightNoticeText, VersionInDecimalWithoutLeadingZeros) {
    struct TCase {
        uint8_t Major, Minor;
        const char* Shown;
    };
    // The minor number is printed as a plain integer, so 10 gives "6.10" and 0 still gives ".0".
    // 255 is the largest value either byte can hold.
    const TCase cases[] = {{3, 30, "3.30"}, {5, 0, "5.0"}, {6, 10, "6.10"}, {255, 255, "255.255"}, {0, 0, "0.0"}};
    for (const TCase& c : cases)
        EXPECT_EQ(Lines(CopyrightNoticeText({c.Major, c.Minor}, true, true).View())[9],
                  std::string("\x03This System is using Dos Version ") + c.Shown);
}

TEST(CopyrightNoticeText, ScreenPhrases) {
    struct TCase {
        bool Color, EgaVga;
        const char* Line;
    };
    const TCase cases[] = {
        {true, true, "This is a Color EGA / VGA Type Monitor."},
        {true, false, "This is a Color Non EGA / VGA Type Monitor."},
        {false, true, "This is a NonColor EGA / VGA Type Monitor."},
        {false, false, "This is a NonColor Non EGA / VGA Type Monitor."},
    };
    // Index 10 is the last of the eleven lines, and index 9 before it holds the version.
    for (const TCase& c : cases)
        EXPECT_EQ(Lines(CopyrightNoticeText({5, 0}, c.Color, c.EgaVga).View())[10], std::string("\x03") + c.Line);
    // The longest pair fits the notice's 48-column text area on one line.
    EXPECT_EQ(std::string(cases[3].Line).size(), 46u);
}

}   // namespace

// SPDX-License-Identifier: MIT
// bookmake's --split: POSIX extended patterns, the old syntax refused with
// its POSIX form, and a line of a million characters split as its short
// form is, in bounded time, whatever the pattern.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "tools/bookmake/linepattern.h"
#include "tools/bookmake/plaintext.h"
#include "tests/tools/toolrun.h"

namespace fs = std::filesystem;

namespace {

TEST(LinePattern, TheOldSyntaxIsRefusedWithItsPosixForm) {
    struct TCase {
        const char* Pattern;
        const char* Says;   // "" when the pattern is taken
    } cases[] = {
        {"^Chapter [0-9]+$", ""},
        {"^(Part|Book) [IVX]+\\.", ""},
        {"^[[:space:]]*CHAPTER", ""},
        {"\\d+", "\\d is not in POSIX extended regular expressions; write [0-9] or [[:digit:]]"},
        {"^\\s*Chapter", "\\s is not in POSIX extended regular expressions; write [[:space:]]"},
        {"\\w+", "write [[:alnum:]_]"},
        {"\\bChapter\\b", "no word boundary"},
        {"(a)\\1", "\\1 is not in POSIX extended regular expressions: write the character itself"},
        {"(?:Part) 1", "(? groups are not in POSIX extended regular expressions"},
        {"Chapter.*?1", "lazy repetition (*?)"},
        {"(Chapter", "not a POSIX extended regular expression: "},
    };
    for (const TCase& c : cases) {
        TLinePattern pattern;
        std::string error;
        EXPECT_EQ(pattern.Compile(c.Pattern, error), *c.Says == '\0') << c.Pattern;
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Pattern << ": " << error;
    }
}

TEST(LinePattern, StartAndEndBelongToTheWholeLine) {
    TLinePattern anchored;
    std::string error;
    ASSERT_TRUE(anchored.Compile("^ab$", error)) << error;
    EXPECT_TRUE(anchored.Matches("ab", true, true));
    EXPECT_FALSE(anchored.Matches("ab", false, true));   // a later piece: not the line's start
    EXPECT_FALSE(anchored.Matches("ab", true, false));   // more of the line follows
    TLinePattern nul;
    ASSERT_TRUE(nul.Compile("b$", error));
    EXPECT_TRUE(nul.Matches(std::string_view("a\0b", 3), true, true));   // a NUL is a character like another
}

// Chapter by chapter, the first line of each: the heading that started it.
std::vector<std::string> FirstLines(const TChapters& chapters) {
    std::vector<std::string> lines;
    for (std::size_t i = 1; i < chapters.size(); ++i) lines.push_back(chapters[i].empty() ? "" : chapters[i][0]);
    return lines;
}

TEST(SplitPattern, AMillionCharacterLineSplitsAsItsShortForm) {
    struct TCase {
        const char* Pattern;
        const char* Heading;   // a line that matches
        std::string Body;   // repeated into a long line that does not
    } cases[] = {
        {".*Chapter", "Chapter 1", "word "},
        {"^[a-z]+$", "chapter", "Word "},
        {"^(a|b)*$", "abba", "ab c "},
        {".*Chapter", "Chapter 1", std::string(1, 'x')},   // no blank to cut at
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pattern + std::string(" / ") + c.Body);
        auto pattern = std::make_shared<TLinePattern>();
        std::string error;
        ASSERT_TRUE(pattern->Compile(c.Pattern, error)) << error;
        TSplitRule rule;
        rule.Heading = pattern;
        // Headings between long body lines; the last body line ends in a
        // match, found only in its last piece, and starts a chapter of its own.
        auto text = [&](std::size_t length) {
            std::string body;
            while (body.size() < length) body += c.Body;
            const std::string last = c.Body == "word " ? body + "Chapter" : c.Heading;
            return "Before\n" + std::string(c.Heading) + "\n" + body + "\n" + c.Heading + "\n" + body + "\n" + last +
                   "\nThe end.\n";
        };
        TConversionReport shortReport, longReport;
        const TChapters once = MakeChapters(text(40), rule, shortReport);
        const TChapters big = MakeChapters(text(1000000), rule, longReport);
        EXPECT_EQ(FirstLines(big).size(), FirstLines(once).size());
        EXPECT_EQ(FirstLines(big).size(), 3u);
        for (std::size_t i = 0; i < std::min(FirstLines(big).size(), FirstLines(once).size()); ++i)
            EXPECT_EQ(FirstLines(big)[i].substr(0, 9), FirstLines(once)[i].substr(0, 9)) << i;
        // Chapters 1 and 2 hold a heading and one body line each: none of the last line stayed behind.
        ASSERT_EQ(big.size(), 4u);
        EXPECT_EQ(big[2].size(), big[1].size());
    }
}

class SplitRun : public ToolTest {};

TEST_F(SplitRun, BookmakeSaysWhichSyntaxAndLeavesNothingOnAFailure) {
    std::string text = "Chapter 1\n" + std::string(1000000, 'a') + "\n";
    for (int i = 0; i < 1001; ++i) text += "line\n";
    Write("long.txt", text);
    const TToolResult help = Run(BOOKMAKE_PATH, "--help");
    EXPECT_NE(help.Output.find("POSIX\n                    extended regular expression"), std::string::npos)
        << help.Output;
    ExpectCases(
        BOOKMAKE_PATH,
        {
            {"--split '\\d' -o book long.txt", 2, "bookmake: the --split pattern \\d: \\d is not in POSIX extended"},
            {"--split '.' -o book long.txt", 1, "more than 1000 chapters"},
        },
        [&] {
            for (const auto& e : fs::directory_iterator(Dir))
                EXPECT_EQ(e.path().filename(), "long.txt") << "left behind";
        });
    const TToolResult made = Run(BOOKMAKE_PATH, "--split '.*Chapter' -o book long.txt");
    EXPECT_EQ(made.Code, 0) << made.Output;
    EXPECT_NE(made.Output.find("book: 2 chapters"), std::string::npos) << made.Output;
}

}   // namespace

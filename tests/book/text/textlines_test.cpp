// SPDX-License-Identifier: MIT
#include "book/text/textlines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks how TLineSplitter cuts a text into lines, ends it at Ctrl-Z, limits a line's length and
// recognises a UTF-8 mark. TCollect is the sink that stores what it is handed; Split feeds a text
// to a splitter in blocks, calls Finish and returns the stored lines. One table of cases serves
// three of the tests: fed whole, fed in blocks of several sizes, and with every other block
// offered to Skip. Finish has to come after the last block, since a last line without an end is
// still pending until then.
struct TCollect : TLineSink {
    std::vector<std::string> Lines;
    std::size_t StopAfter = SIZE_MAX;
    bool Utf8 = false;
    bool Line(std::string_view text) override {
        Lines.emplace_back(text);
        // The answer tells the splitter whether to go on, counted after the line is stored: with
        // StopAfter 2 the first line gives 1 < 2, true, and the second 2 < 2, false, so the
        // refused line is kept too.
        return Lines.size() < StopAfter;
    }
    void Utf8Text() override {
        EXPECT_TRUE(Lines.empty()) << "told after a line";
        Utf8 = true;
    }
};

// Splits text fed in pieces of 'chunk' bytes (0: all at once); utf8 (when
// given) gets what the sink was told of the text's kind.
std::vector<std::string> Split(const std::string& text, std::size_t chunk = 0, bool* utf8 = nullptr) {
    TCollect sink;
    TLineSplitter splitter(sink);
    // An empty text gets a step of 1 and then no Feed at all, only Finish.
    if (chunk == 0) chunk = text.size() ? text.size() : 1;
    for (std::size_t i = 0; i < text.size(); i += chunk)
        if (!splitter.Feed(text.data() + i, std::min(chunk, text.size() - i))) break;
    splitter.Finish();
    EXPECT_EQ(splitter.Utf8(), sink.Utf8);
    if (utf8) *utf8 = sink.Utf8;
    return sink.Lines;
}

using Lines = std::vector<std::string>;

struct TCase {
    const char* Name;
    std::string Text;
    Lines Expected;
    bool Utf8 = false;
};

std::string Times(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Mark and Long300 must stay above Cases: objects in one source file are initialized in the order
// they are defined, and the table copies both.
const std::string Mark = "\xEF\xBB\xBF";

// Takes the length because a string built from a bare pointer would end at the first zero byte,
// which one case has in its middle.
std::string S(const char* p, std::size_t n) { return std::string(p, n); }

const std::string Long300 = std::string(300, 'x');

// Where the lengths come from: a double-width character takes 2 columns, so 127 fill 254 and a
// 128th would need 256, over 255. A letter with 509 two-byte marks is 1 + 1018 = 1019 bytes, and a
// 510th mark would end at byte 1021. Without the UTF-8 mark the limit counts bytes, so 255 bytes
// of a two-byte letter are 127 letters and half of the next.
const TCase Cases[] = {
    {"empty file", "", {}},
    {"starts with Ctrl-Z",
     "\x1A"
     "abc\r\n",
     {}},
    {"CR LF ends", "one\r\ntwo\r\n", {"one", "two"}},
    {"CR alone ends", "one\rtwo\r", {"one", "two"}},
    {"LF alone is a character", "one\ntwo\n", {"one\ntwo\n"}},
    {"LF CR: LF kept, CR ends", "a\n\rb", {"a\n", "b"}},
    {"CR LF LF: second LF is text", "a\r\n\nb\r\n", {"a", "\nb"}},
    {"last line without end", "one\r\ntwo", {"one", "two"}},
    {"empty lines", "\r\n\r\n\rx\r\n", {"", "", "", "x"}},
    {"Ctrl-Z in the middle", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
    {"Ctrl-Z after a line end", "one\r\n\x1A", {"one"}},
    {"Ctrl-Z right after CR", "one\r\x1A\n", {"one"}},
    {"300 characters kept to 255", Long300 + "\r\nnext\r\n", {std::string(255, 'x'), "next"}},
    {"Ctrl-Z in a cut tail",
     std::string(260, 'y') + "\x1A"
                             "zzz",
     {std::string(255, 'y')}},
    {"exactly 255", std::string(255, 'q') + "\r\n", {std::string(255, 'q')}},
    {"bytes kept as they are", S("\t\x01\x00\xB3\xDA\xFF~\x7F\r\n", 10), {S("\t\x01\x00\xB3\xDA\xFF~\x7F", 8)}},
    // The UTF-8 mark and the lines it opens.
    {"mark opens a UTF-8 text", Mark + "Глава 1\r\nдва", {"Глава 1", "два"}, true},
    {"mark alone", Mark, {}, true},
    {"mark and a line end", Mark + "\r\n", {""}, true},
    {"mark's first bytes only", "\xEF\xBBx\r\n", {"\xEF\xBBx"}},
    {"text as short as the mark's start", "\xEF\xBB", {"\xEF\xBB"}},
    {"mark past the start is text", "a\r\n" + Mark, {"a", Mark}},
    {"Ctrl-Z ends a UTF-8 text", Mark + "а\x1Aб", {"а"}, true},
    {"UTF-8 line kept to 255 columns, not bytes", Mark + Times("ж", 300) + "\r\nx", {Times("ж", 255), "x"}, true},
    {"a double-width character past the 255th column left out", Mark + Times("中", 200), {Times("中", 127)}, true},
    {"a cluster at the 255th column kept whole",
     Mark + std::string(254, 'a') + "e\u0301\u0302b",
     {std::string(254, 'a') + "e\u0301\u0302"},
     true},
    {"1,000 marks on a letter: a mark cut short by the byte limit dropped",
     Mark + "a" + Times("\u0301", 1000) + "\r\nz",
     {"a" + Times("\u0301", 509), "z"},
     true},
    {"invalid bytes a column each", Mark + std::string(300, '\xFF'), {std::string(255, '\xFF')}, true},
    {"code page 437 keeps 255 bytes of the same", Times("ж", 300), {Times("ж", 255).substr(0, 255)}},
};

TEST(TextRules, TableOfCases) {
    for (const TCase& c : Cases) {
        bool utf8 = false;
        EXPECT_EQ(Split(c.Text, 0, &utf8), c.Expected) << c.Name;
        EXPECT_EQ(utf8, c.Utf8) << c.Name;
    }
}

// Block boundaries may fall anywhere: between CR and LF, inside a long line,
// just before a Ctrl-Z.
TEST(TextRules, SameLinesWhateverTheBlockSize) {
    // Blocks of 1 part each CR from its LF and each byte of the UTF-8 mark from the next. 254 and
    // 256 lie on either side of the 255 limit, so a long line is interrupted just before it and
    // just after it.
    for (const TCase& c : Cases)
        for (std::size_t chunk : {1, 2, 3, 7, 254, 256}) {
            bool utf8 = false;
            EXPECT_EQ(Split(c.Text, chunk, &utf8), c.Expected) << c.Name << " in blocks of " << chunk;
            EXPECT_EQ(utf8, c.Utf8) << c.Name << " in blocks of " << chunk;
        }
}

TEST(TextRules, SinkCanStopTheText) {
    TCollect sink;
    sink.StopAfter = 2;
    TLineSplitter splitter(sink);
    std::string text = "a\r\nb\r\nc\r\nd";
    EXPECT_FALSE(splitter.Feed(text.data(), text.size()));
    // Finish after a stop must not hand over the "d" that has no line end.
    splitter.Finish();
    EXPECT_EQ(sink.Lines, (Lines{"a", "b"}));
    EXPECT_TRUE(splitter.Ended());
}

}   // namespace

// Skipping every other block counts the lines it passes over and leaves
// the lines after it as Feed gives them: each case in blocks of several
// sizes, the skipped blocks' lines read as "(skipped)". Passed over without
// counting, the skipped lines are left out and the others stay the same.
TEST(TextRules, SkippedBlocksCountTheirLinesAndKeepTheRest) {
    for (bool counted : {true, false})
        for (const TCase& c : Cases)
            for (std::size_t chunk : {1, 2, 3, 7, 254, 256}) {
                // What Feed gives, with every line that ends inside a skipped block marked.
                TCollect fed;
                // The reference is fed each block, while the second splitter is offered the odd
                // ones through Skip. Where Skip returns false, the block goes to Feed and its
                // lines stay unmarked on both sides.
                TLineSplitter reference(fed);
                TCollect skipped;
                TLineSplitter splitter(skipped);
                bool ended = false;
                for (std::size_t i = 0, n = 0; i < c.Text.size() && !ended; i += chunk, ++n) {
                    const std::size_t len = std::min(chunk, c.Text.size() - i);
                    const std::size_t before = fed.Lines.size();
                    ended = !reference.Feed(c.Text.data() + i, len);
                    std::size_t lines = 0;
                    if (n % 2 == 1 && splitter.Skip(c.Text.data() + i, len, lines, counted)) {
                        ASSERT_EQ(lines, counted ? fed.Lines.size() - before : 0)
                            << c.Name << " in blocks of " << chunk;
                        // A line belongs to the block in which it ends. With "one\r\ntwo\r\n" in
                        // blocks of 3, "one" ends in the second block and is marked if that is
                        // skipped, but "two", begun there, must still come out whole.
                        for (std::size_t k = before; k < fed.Lines.size(); ++k) fed.Lines[k] = "(skipped)";
                        for (std::size_t k = 0; k < lines; ++k) skipped.Lines.push_back("(skipped)");
                    } else {
                        splitter.Feed(c.Text.data() + i, len);
                    }
                }
                reference.Finish();
                splitter.Finish();
                // Uncounted skips add no marker to the other list, so the markers are taken out
                // here before comparing.
                if (!counted) std::erase(fed.Lines, "(skipped)");
                EXPECT_EQ(skipped.Lines, fed.Lines)
                    << c.Name << " in blocks of " << chunk << (counted ? "" : " uncounted");
            }
}

// SPDX-License-Identifier: MIT
// Our layout of a document at 40, 78 and 120 columns: a table (with a CJK
// cell), a table too wide for any of them, a nested list, a block quote and
// code, read from pandoc's JSON as bookmake reads it.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "platform/text/unicode.h"
#include "tests/tools/toolrun.h"
#include "tools/document/bookplan.h"
#include "tools/document/pandoctree.h"
#include "tools/document/treefile.h"

namespace {

// The second column is long enough to wrap at 40 columns, and the counts 3 and 12 differ in length
// so that right alignment can be seen. The code line is 77 columns long, past the narrowest width
// only.
const char Fixture[] =
    "# Tables and lists\n\n"
    "| Bird | Where it stands | Count |\n|---|---|---:|\n"
    "| heron | in the reeds by the grey water of the estuary at dawn, waiting | 3 |\n"
    "| \u767D\u9DFA | \u6C34\u8FBA\u306B\u7ACB\u3064\u3001\u9577\u3044\u8DB3\u306E\u9CE5\u3067\u3059\u3002\u671D\u306B\u306F\u8449\u306E\u9670\u306B\u3044\u307E\u3059\u3002 | 12 |\n\n"
    "- outer item whose words run on past the end of a narrow line of text\n"
    "    - inner item whose words run on past the end of a narrow line of text too\n"
    "- second outer item\n\n"
    "> A quoted line that is long enough to wrap at forty columns and more.\n\n"
    "```\ncode stays as it is written, never wrapped, however narrow the window is made\n```\n\n"
    "See [the map](https://example.com/map) and ![a heron](heron.png).[^1]\n\n"
    "[^1]: The note at the end.\n";

// Thirty columns whose words alone take 10 * 5 + 20 * 6 = 170 display columns, more than the
// widest layout of 120. The three strings grow in one loop so that head, rule and row have the
// same number of cells.
std::string WideTable() {
    std::string head = "|", rule = "|", row = "|";
    for (int c = 0; c < 30; ++c)
        head += " h" + std::to_string(c) + " |", rule += "---|", row += " word" + std::to_string(c) + " |";
    return head + "\n" + rule + "\n" + row + "\n";
}

class DocumentLayout : public ToolTest {};

TEST_F(DocumentLayout, FitsEveryWidthWithColumnsInLine) {
    Write("doc.md", std::string(Fixture) + "\n" + WideTable());
    const TToolResult r = Run("pandoc", "-f markdown -t json -o doc.json doc.md");
    ASSERT_EQ(r.Code, 0) << r.Output;
    TDocument doc;
    std::string error;
    std::string json = Read("doc.json");
    ASSERT_TRUE(ReadPandocTree(json, "markdown", doc, error)) << error;
    const TBookPlan plan = PlanBook(std::move(doc), "markdown", "doc");
    // The one heading opens chapter 1, the one laid out below. In the test of control characters
    // there is no heading, and the text is in chapter 0.
    ASSERT_EQ(plan.Chapters.size(), 2u);
    for (int width : {40, 78, 120}) {
        SCOPED_TRACE(width);
        const TLines lines = LayOutChapter(plan, 1, width);
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        // Gives the index of the first line holding the words, or -1. The order of the fixture
        // matters: "heron" comes again in the image's text, but the table stands before it.
        const auto row = [&](const std::string& words) {
            const auto at = std::find_if(lines.begin(), lines.end(),
                                         [&](const std::string& l) { return l.find(words) != std::string::npos; });
            return at == lines.end() ? -1 : static_cast<int>(at - lines.begin());
        };
        for (const std::string& l : lines) {
            // The lines that may pass the width: the code line, and the wide table's row, head and
            // rule, known by how they start or by their first word.
            const bool own = l.rfind("code stays", 0) == 0 || l.find("word0") != std::string::npos ||
                             l.rfind("h0", 0) == 0 || l.rfind("---", 0) == 0;
            EXPECT_TRUE(own || utext::Columns(l) <= width) << l << "\n" << all;
        }
        EXPECT_NE(all.find("code stays as it is written, never wrapped, however narrow the window is made\n"),
                  std::string::npos);
        // The fitting table: each column starts at one display column in every row.
        const int head = row("Where it stands"), heron = row("heron"), cjk = row("\u767D\u9DFA");
        ASSERT_GE(head, 0) << all;
        // Columns are measured on the text before the cell and not counted in bytes: the two
        // characters of the CJK bird take 6 bytes in UTF-8 but 4 display columns, while "heron"
        // takes 5 of both.
        const int second = utext::Columns(lines[head].substr(0, lines[head].find("Where")));
        EXPECT_EQ(utext::Columns(lines[heron].substr(0, lines[heron].find("in the"))), second) << all;
        EXPECT_EQ(utext::Columns(lines[cjk].substr(0, lines[cjk].find("\u6C34"))), second) << all;
        // Each side measures up to the end of its number, one digit for 3 and two for 12, so the
        // two agree only if the numbers end in the same column.
        EXPECT_EQ(utext::Columns(lines[heron].substr(0, lines[heron].rfind('3') + 1)),
                  utext::Columns(lines[cjk].substr(0, lines[cjk].rfind("12") + 2)))
            << "right-aligned counts\n"
            << all;
        // The table too wide for the text keeps one line a row, its own width.
        const int wide = row("word0");
        ASSERT_GE(wide, 0);
        // The first and the last word on one line show that the row was not wrapped.
        EXPECT_NE(lines[wide].find("word29"), std::string::npos) << all;
        // Hanging indents: an item's next line stands under its first word.
        const int outer = row("- outer item"), inner = row("* inner item");
        ASSERT_GE(outer, 0) << all;
        ASSERT_GE(inner, 0) << all;
        // Only 40 columns make the items wrap: with their indents they take 69 and 75 columns, so
        // at 78 each stands on one line and has no next line to look at.
        if (width < 78) {
            EXPECT_EQ(lines[outer + 1].find_first_not_of(' '), 2u) << all;
            // The inner item's star is at column 2 and its first word at column 4, where the
            // wrapped line must start too.
            EXPECT_EQ(lines[inner + 1].find_first_not_of(' '), 4u) << all;
        }
        EXPECT_EQ(lines[inner].find('*'), 2u) << all;
        EXPECT_EQ(lines[row("A quoted line")].find('A'), 2u) << all;
        EXPECT_NE(all.find("the map <https://example.com/map>"), std::string::npos) << all;
        EXPECT_NE(all.find("[image: a heron].[1]"), std::string::npos) << all;
        // The note is the last line although the wide table follows it in the Markdown: notes are
        // gathered at the chapter's end.
        EXPECT_NE(lines.back().find("[1] The note at the end."), std::string::npos) << all;
    }
}

TEST_F(DocumentLayout, TheKeptTreeLaysOutAsTheDocumentAndRefusesDamage) {
    Write("doc.md", Fixture);
    ASSERT_EQ(Run("pandoc", "-f markdown -t json -o doc.json doc.md").Code, 0);
    std::string json = Read("doc.json"), error;
    TDocument doc;
    ASSERT_TRUE(ReadPandocTree(json, "markdown", doc, error)) << error;
    const TBookPlan plan = PlanBook(std::move(doc), "markdown", "doc");
    const std::string bytes = SaveTree(plan);
    TBookPlan loaded;
    ASSERT_TRUE(LoadTree(bytes, loaded));
    // The two plans are compared by the lines they give, for every chapter at a narrow and a wide
    // width.
    for (std::size_t k = 0; k < plan.Chapters.size(); ++k)
        for (int width : {40, 100}) EXPECT_EQ(LayOutChapter(loaded, k, width), LayOutChapter(plan, k, width));
    // Every shorter prefix, the empty one included, must be refused, and below so must one byte
    // too many: the loader has to end exactly where the data does.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(LoadTree(bytes.substr(0, cut), loaded)) << cut;
    EXPECT_FALSE(LoadTree(bytes + "x", loaded));
}

TEST_F(DocumentLayout, NoControlCharacterEndsALineOrTheChapter) {
    // A CR would end a chapter's line, a Ctrl-Z its text: each shows as its
    // picture; other controls stay, for the reader draws them as glyphs.
    std::string json = R"({"pandoc-api-version":[1,22],"meta":{},"blocks":[)"
                       R"({"t":"Para","c":[{"t":"Str","c":"a\u001ab\rc\u0007d"}]},)"
                       R"({"t":"CodeBlock","c":[["",[],[]],"x\u001ay\r\nz"]}]})";
    TDocument doc;
    std::string error;
    ASSERT_TRUE(ReadPandocTree(json, "markdown", doc, error)) << error;
    const TBookPlan plan = PlanBook(std::move(doc), "markdown", "doc");
    std::string all;
    for (const std::string& l : LayOutChapter(plan, 0, 78)) all += l + "\n";
    // In a paragraph the CR comes out as a space, and the 07h stays as it is. The literal is split
    // because a hex escape would otherwise take the d as another digit.
    EXPECT_NE(all.find("a\u241Ab c\x07"
                       "d"),
              std::string::npos)
        << all;
    // In a code block CR LF is one line end, so no picture of the CR appears.
    EXPECT_NE(all.find("x\u241Ay\nz"), std::string::npos) << all;
    EXPECT_EQ(all.find_first_of("\r\x1A"), std::string::npos) << all;
}

TEST_F(DocumentLayout, WrapsByTheLineBreakingRulesAndDisplayColumns) {
    // A line may fill its width exactly: "one two" is 7 columns wide, and the blank at the break
    // is dropped. CJK characters take 2 columns, so three fill a width of 6. The accented word is
    // 3 columns wide, and with " x" it would need 5 of the 4 there are.
    struct {
        const char* Text;
        int Width;
        std::vector<std::string> Lines;
    } cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},   // no break: cut where full
        {"\u65E5\u672C\u8A9E\u306E\u6587\u3002\u6B21",
         6,
         {"\u65E5\u672C\u8A9E", "\u306E\u6587\u3002", "\u6B21"}},   // 。 never opens a line
        {"e\u0301te\u0301 x", 4, {"e\u0301te\u0301", "x"}},   // marks take no column
        {"line one\nline two", 40, {"line one", "line two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TLines out;
        TLayout::Wrap(c.Text, c.Width, out);
        EXPECT_EQ(out, c.Lines);
    }
}

}   // namespace

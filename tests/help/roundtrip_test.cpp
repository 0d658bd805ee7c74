// SPDX-License-Identifier: MIT
// The help compiler's output read back by THelpFile: every topic, paragraph
// and cross-reference of the source comes back; a wrong source is an error
// that names its line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <vector>
#include "tests/harness/files.h"
#include "tests/help/helpfixture.h"

namespace {

// One expected paragraph as the reader returns it. In the cases below Wrap is false for a line
// that begins with a blank or tab and for an empty one, and true for other text.
struct TPara {
    std::string Text;
    bool Wrap;
};
// Offset is counted from 1 over the topic's text with the references already replaced by what they
// show. In "See Second or the index." the word Second begins at 5 and has length 6, and "the
// index" begins at 15 with length 9.
struct TRefCase {
    uint16_t Ref;
    int Offset;
    int Length;
};
// The same paragraphs and references are expected under each number in Contexts, so a topic with
// two numbers is written here once.
struct TTopicCase {
    std::vector<uint16_t> Contexts;
    std::vector<TPara> Paragraphs;
    std::vector<TRefCase> Refs;
};
struct TRoundTrip {
    const char* Name;
    std::string Source;
    std::vector<TTopicCase> Topics;
    std::vector<uint16_t> Missing;   // contexts without a topic
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Some rules show only in the numbers: Alias, given without a number after Second=5,
// is also 5; a tab becomes eight spaces; and paragraph ends add nothing to an offset, so after
// "ab" and an empty paragraph the x is at 3.
const std::vector<TRoundTrip>& RoundTrips() {
    static const std::vector<TRoundTrip> cases = {
        {"one line", ".topic A=0\nHello.\n", {{{0}, {{"Hello.", true}}, {}}}, {1, 65535}},
        {"lines of a paragraph are joined, blank lines kept",
         ".topic A=3\n\nOne\n  two\nthree   four  \n\n\nfive\n\n",
         {{{3},
           {{"One", true}, {"  two", false}, {"three   four", true}, {"", false}, {"", false}, {"five", true}},
           {}}},
         {0, 1, 2, 4}},
        {"references by name and by text, forward and back",
         ".topic First=2\nSee {Second} or {the index:Index}.\n.topic Second=5, Alias\nBack to {First}, "
         "{again:Alias}.\n.topic Index=9\n {First}\n",
         {{{2}, {{"See Second or the index.", true}}, {{5, 5, 6}, {9, 15, 9}}},
          {{5}, {{"Back to First, again.", true}}, {{2, 9, 5}, {5, 16, 5}}},
          {{9}, {{" First", false}}, {{2, 2, 5}}}},
         {0, 1, 3, 4, 6, 7, 8}},
        {"offsets count across paragraphs",
         ".topic A=1\nab\n\n{x:A} y\n",
         {{{1}, {{"ab", true}, {"", false}, {"x y", true}}, {{1, 3, 1}}}},
         {0}},
        {"one topic for several contexts",
         ".topic A=4, B=7\n\tTabbed\n",
         {{{4, 7}, {{"        Tabbed", false}}, {}}},
         {5, 6}},
        {"an empty topic", ".topic A=0\n.topic B=1\nb\n", {{{0}, {}, {}}, {{1}, {{"b", true}}, {}}}, {}},
    };
    return cases;
}

TEST_F(HelpFileTest, CompiledSourcesReadBackWhole) {
    for (const TRoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.Name);
        // Each case writes over the same TEST.HLP; the reader of the case before is already
        // destroyed by then.
        auto file = Open(Compile(c.Source));
        ASSERT_EQ(file->Stream->Status, stOk);
        for (const TTopicCase& t : c.Topics)
            for (uint16_t context : t.Contexts) {
                SCOPED_TRACE(context);
                auto topic = file->GetTopic(context);
                // The counts are asserted, not just expected, because the loop indexes the
                // expected list by the topic's own count and would run past its end if the topic
                // had more.
                ASSERT_EQ(topic->NumParagraphs(), static_cast<int>(t.Paragraphs.size()));
                for (int i = 0; i < topic->NumParagraphs(); ++i) {
                    EXPECT_EQ(topic->Paragraph(i), t.Paragraphs[i].Text) << i;
                    EXPECT_EQ(topic->ParagraphWraps(i), t.Paragraphs[i].Wrap) << i;
                }
                ASSERT_EQ(topic->CrossRefs().size(), t.Refs.size());
                for (std::size_t i = 0; i < t.Refs.size(); ++i) {
                    EXPECT_EQ(topic->CrossRefs()[i].Ref, t.Refs[i].Ref) << i;
                    EXPECT_EQ(topic->CrossRefs()[i].Offset, t.Refs[i].Offset) << i;
                    EXPECT_EQ(topic->CrossRefs()[i].Length, t.Refs[i].Length) << i;
                }
            }
        // A context without a topic still yields a topic object, the "no help" one. An empty topic
        // differs from it by having no paragraphs at all, where "no help" has one.
        for (uint16_t context : c.Missing) EXPECT_TRUE(IsNoHelp(*file->GetTopic(context))) << context;
    }
}

// Line counts from 1, blank lines included; 0 stands for an error that belongs to no line, as with
// an empty source. Says is only a part of the message.
struct TBadSource {
    std::string Source;
    int Line;
    const char* Says;
};

// The limits are tried one step beyond: context 65535 against 65534, and a reference name of 256
// characters against 255.
TEST_F(HelpFileTest, WrongSourcesNameTheirLine) {
    const std::vector<TBadSource> cases = {
        {".topic A=1\nSee {Nowhere}.\n", 2, "unknown reference"},
        {".topic A=1\n.topic B=1\n", 2, "given twice"},
        {".topic A=1\n.topic A=2\n", 2, "given twice"},
        {".topic A=1, B=1\n", 1, "given twice"},
        {".topic A\n", 1, "needs a number"},
        {".topic =3\n", 1, "malformed"},
        {".topic A=x\n", 1, "malformed"},
        {".topic A=65535\n", 1, "above 65534"},
        {".topic A=1\n\nan {open reference\n", 3, "no closing"},
        {".topic A=1\n{a{b}c}\n", 2, "malformed"},
        {".topic A=1\n{:A}\n", 2, "shows nothing"},
        {".topic A=1\n{bad name:A B}\n", 2, "malformed"},
        {"\nstray text\n.topic A=1\n", 2, "before the first"},
        {"", 0, "no .topic"},
        {".topic A=1\n{" + std::string(256, 'x') + ":A}\n", 2, "longer than 255"},
        {".topic A=1\n" + std::string(40000, 'x') + "\n", 2, "longer than"},
    };
    for (const TBadSource& c : cases) {
        // Cut to 60 characters because one source is over 40000 long.
        SCOPED_TRACE(c.Source.substr(0, 60));
        std::string out;
        THelpCompileError error;
        // Called directly, since the fixture's Compile expects success.
        EXPECT_FALSE(CompileHelp(c.Source, out, error));
        EXPECT_EQ(error.Line, c.Line);
        EXPECT_NE(error.Message.find(c.Says), std::string::npos) << error.Message;
    }
}

// Returns the exit code, or -1 when the command did not exit normally, which matches neither 0 nor
// 1. The shell empties errFile at each run, so it holds the last run's messages only. The paths
// stand in single quotes and must not contain one.
int RunHelpc(const std::string& source, const std::string& output, const std::string& errFile) {
    std::string command = std::string(HELPC_PATH) + " '" + source + "' '" + output + "' 2>'" + errFile + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(HelpFileTest, HelpcWritesTheFileOrNamesTheLineAndLeavesNone) {
    const std::string source = Path("HELP.TXT"), output = Path("OUT.HLP"), err = Path("err.txt");
    WriteBytes(".topic A=0\nSee {B}.\n.topic B=1\nB.\n", "HELP.TXT");
    ASSERT_EQ(RunHelpc(source, output, err), 0) << ReadFile(err);
    // The tool must write the same bytes as the compiler called in this process.
    EXPECT_EQ(ReadFile(output), Compile(ReadFile(source)));
    EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));

    // A wrong source over an old output: the old one goes too.
    WriteBytes(".topic A=0\nSee {C}.\n", "HELP.TXT");
    EXPECT_EQ(RunHelpc(source, output, err), 1);
    EXPECT_EQ(ReadFile(err), source + ":2: unknown reference to topic C\n");
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(output + ".tmp"));

    // Sources that cannot be read and an output that cannot be written: each
    // with the system's reason, at once (a FIFO is never waited on, a huge
    // file never read), and no output left.
    WriteBytes(".topic A=0\n", "HELP.TXT");
    const std::string fifo = Path("PIPE.TXT"), huge = Path("HUGE.TXT");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The file has to exist before it can be resized. The new size, 16777217, is one byte above
    // the limit its message names.
    WriteBytes("", "HUGE.TXT");
    std::filesystem::resize_file(huge, (16u << 20) + 1);   // a hole: it takes no room
    // The first row uses the valid source written above, so only its output path can make it fail.
    struct {
        std::string Source, Output, Message;
    } failures[] = {
        {source, Path("no/such/dir/OUT.HLP"),
         "helpc: cannot write " + Path("no/such/dir/OUT.HLP") + ": No such file or directory\n"},
        {Path("MISSING.TXT"), output, "helpc: cannot read " + Path("MISSING.TXT") + ": No such file or directory\n"},
        {fifo, output, "helpc: cannot read " + fifo + ": not a regular file\n"},
        {"/dev/zero", output, "helpc: cannot read /dev/zero: not a regular file\n"},
        {huge, output, "helpc: cannot read " + huge + ": 16777217 bytes, more than the limit of 16777216\n"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.Source);
        // Put back for each round, so that a missing output afterwards means this run removed it.
        WriteBytes("old", "OUT.HLP");
        EXPECT_EQ(RunHelpc(f.Source, f.Output, err), 1);
        EXPECT_EQ(ReadFile(err), f.Message);
        EXPECT_FALSE(std::filesystem::exists(f.Output));
    }

    // The source as its own output, by its name, another spelling or a hard link: refused, kept.
    std::filesystem::create_hard_link(source, Path("LINK.TXT"));
    // Here the usual removal of the output after a failure would destroy the source, so its
    // content is checked after each run.
    for (const std::string& same : {source, Path("./HELP.TXT"), Path("LINK.TXT")}) {
        SCOPED_TRACE(same);
        EXPECT_EQ(RunHelpc(source, same, err), 1);
        EXPECT_EQ(ReadFile(err), "helpc: " + same + ": is the source " + source + " itself: not written over\n");
        EXPECT_EQ(ReadFile(source), ".topic A=0\n");
    }
}

}   // namespace

// SPDX-License-Identifier: MIT
// THelpFile on damaged and foreign files, and the topic layout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <vector>
#include "tests/help/helpfixture.h"

namespace {

// Topic 0 carries a wrapped paragraph, a blank one, an unwrapped one and two references. The
// damage cases below walk over exactly four paragraph records in it, so a change to this text may
// need their loops changed too.
const char* const sampleSource =
    ".topic Start=0\nThe start, see {Other} and {the end:End}.\n\n  kept  as it stands\n"
    ".topic Other=1\nOther {Start}.\n.topic End=2\nEnd.\n";

// Little-endian, overwriting in place: the string must already hold at + 2 bytes. 1234 (0x04D2) is
// stored as D2 04.
void Put16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
// The low half goes first, which keeps all four bytes little-endian and in the order Get32 reads
// back.
void Put32(std::string& s, std::size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}
uint32_t Get32(const std::string& s, std::size_t at) {
    uint32_t v = 0;
    // Built from the highest byte down. The cast to uint8_t stops a char of 0x80 or more from
    // being sign-extended over the bytes already gathered.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}

// A topic read back is either the one compiled or the "no help" topic.
void ExpectWholeOrNoHelp(THelpFile& file, const std::vector<std::unique_ptr<THelpTopic>>& whole) {
    // Runs two contexts past the last compiled one. Those must give "no help", or the ASSERT_LT
    // below fails before whole is indexed out of range.
    for (uint16_t c = 0; c < whole.size() + 2; ++c) {
        auto t = file.GetTopic(c);
        if (IsNoHelp(*t)) continue;
        ASSERT_LT(c, whole.size());
        EXPECT_EQ(t->Text(), whole[c]->Text());
        EXPECT_EQ(t->CrossRefs().size(), whole[c]->CrossRefs().size());
        t->SetWidth(7);   // the layout of whatever was read must hold too
        EXPECT_GT(t->NumLines(), 0);
    }
}

TEST_F(HelpFileTest, EveryTruncationReadsAsTheWholeTopicOrNoHelp) {
    const std::string bytes = Compile(sampleSource);
    std::vector<std::unique_ptr<THelpTopic>> whole;
    {
        auto file = Open(bytes);
        for (uint16_t c = 0; c < 3; ++c) whole.push_back(file->GetTopic(c));
        // ExpectWholeOrNoHelp accepts "no help" for any context, so without this check a sample
        // that failed to compile would let the whole test pass.
        ASSERT_FALSE(IsNoHelp(*whole[0]));
    }
    // Stops one byte short of the full length, since the complete file has an index and would fail
    // the empty-index check.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        auto file = Open(bytes.substr(0, n));
        EXPECT_EQ(file->Stream->Status, stOk);
        EXPECT_TRUE(file->Index.empty());   // the index is at the end: cut, it is gone
        ExpectWholeOrNoHelp(*file, whole);
        // The same length with the recorded size mended: topics still in
        // the file are read, the rest are not.
        std::string mended = bytes.substr(0, n);
        // The size field at 4 and the index position at 8 take up the first 12 bytes; a shorter
        // prefix has no complete header to mend.
        if (n >= 12) {
            // The recorded size leaves out the first eight bytes, so a 12-byte prefix records 4.
            Put32(mended, 4, static_cast<uint32_t>(n - 8));
            auto again = Open(mended);
            ExpectWholeOrNoHelp(*again, whole);
        }
    }
}

TEST_F(HelpFileTest, DamagedFilesGiveAnEmptyIndexOrNoHelp) {
    const std::string good = Compile(sampleSource);
    // The header holds the index position at offset 8. The index is a 16-bit tag, a 16-bit count
    // and then 32-bit topic positions, so context 0 has its entry at indexAt + 4.
    const uint32_t indexAt = Get32(good, 8);
    const uint32_t topic0 = Get32(good, indexAt + 4);
    struct TDamage {
        const char* Name;
        std::function<void(std::string&)> Do;
        // True where the header or the index itself is spoiled, so that no topic can be found;
        // false where the damage is confined to topic 0 or its entry.
        bool EmptyIndex;
    };
    // The lambdas capture indexAt and topic0 by reference and patch fixed offsets. Some values
    // matter for their sign: 0x80000000 and 0xFFFF are negative when read as signed 32-bit and
    // 16-bit numbers, while 32767 is the largest positive 16-bit count.
    const std::vector<TDamage> cases = {
        {"not a help file", [](std::string& s) { s[0] = 'X'; }, true},
        {"index outside the file", [&](std::string& s) { Put32(s, 8, 0x7FFFFFF0); }, true},
        {"index tag wrong", [&](std::string& s) { Put16(s, indexAt, 1234); }, true},
        {"index count larger than the file", [&](std::string& s) { Put16(s, indexAt + 2, 65535); }, true},
        {"topic outside the file", [&](std::string& s) { Put32(s, indexAt + 4, 0x7FFFFFFF); }, false},
        {"topic position negative", [&](std::string& s) { Put32(s, indexAt + 4, 0x80000000u); }, false},
        {"topic tag wrong", [&](std::string& s) { Put16(s, topic0, 9999); }, false},
        {"paragraph count larger than the file", [&](std::string& s) { Put16(s, topic0 + 2, 32767); }, false},
        {"paragraph count negative", [&](std::string& s) { Put16(s, topic0 + 2, 0xFFFF); }, false},
        {"paragraph size past the end", [&](std::string& s) { Put16(s, topic0 + 4, 65535); }, false},
        {"cross-reference past the topic's text",
         [&](std::string& s) {
             // The first reference of topic 0: after its paragraphs.
             std::size_t at = topic0 + 4;
             // Each paragraph is a 16-bit size, one more byte and then the text, hence 3 + size
             // per step. After four steps at stands on the reference count.
             for (int i = 0; i < 4; ++i) at += 3 + (static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
             // Skips the count and the first reference's context to reach its offset; 200 is
             // beyond the end of this short topic.
             Put16(s, at + 2 + 2, 200);
         },
         false},
        {"cross-reference count larger than the file",
         [&](std::string& s) {
             std::size_t at = topic0 + 4;
             for (int i = 0; i < 4; ++i) at += 3 + (static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
             Put16(s, at, 30000);
         },
         false},
    };
    for (const TDamage& d : cases) {
        SCOPED_TRACE(d.Name);
        // A fresh copy for each case, so damage never adds up.
        std::string bytes = good;
        d.Do(bytes);
        auto file = Open(bytes);
        EXPECT_EQ(file->Stream->Status, stOk);
        EXPECT_EQ(file->Index.empty(), d.EmptyIndex);
        EXPECT_TRUE(IsNoHelp(*file->GetTopic(0)));
        // Asked after topic 0 on purpose: a failed read must not spoil the stream for the next
        // topic.
        if (!d.EmptyIndex) {
            EXPECT_FALSE(IsNoHelp(*file->GetTopic(1)));   // the others still read
        }
    }
}

TEST_F(HelpFileTest, ForeignAndUnopenableFiles) {
    for (const std::string& bytes :
         {std::string(), std::string("FBHF"), std::string(5000, '\0'), std::string("plain text, not help\n")}) {
        auto file = Open(bytes);
        // Bad contents leave the stream's status alone; only the files below that cannot be opened
        // change it.
        EXPECT_EQ(file->Stream->Status, stOk);
        EXPECT_TRUE(file->Index.empty());
        EXPECT_TRUE(IsNoHelp(*file->GetTopic(0)));
    }
    THelpFile missing(new TDosStream(Path("MISSING.HLP"), stOpenRead));
    EXPECT_NE(missing.Stream->Status, stOk);
    EXPECT_TRUE(IsNoHelp(*missing.GetTopic(0)));
    THelpFile directory(new TDosStream(Dir.string(), stOpenRead));
    EXPECT_NE(directory.Stream->Status, stOk);
    // A FIFO without a writer, and a device: refused at once, never waited on.
    ASSERT_EQ(mkfifo(Path("FIFO.HLP").c_str(), 0600), 0);
    // An ordinary blocking open for reading would wait here for a writer, so a regression would
    // show as a hanging test.
    THelpFile fifo(new TDosStream(Path("FIFO.HLP"), stOpenRead));
    EXPECT_NE(fifo.Stream->Status, stOk);
    // This device never reaches an end of file, so reading it to the end would not finish.
    THelpFile device(new TDosStream("/dev/zero", stOpenRead));
    EXPECT_NE(device.Stream->Status, stOk);
    EXPECT_TRUE(device.Index.empty());
}

// Copies each line into its own string, so a result can still be used after SetWidth lays the
// topic out again.
std::vector<std::string> Lines(const THelpTopic& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.NumLines(); ++i) out.emplace_back(t.GetLine(i));
    return out;
}

TEST(HelpTopicLayout, WrapsAtBlanksKeepsUnwrappedLinesAndPlacesReferences) {
    THelpTopic t;
    ASSERT_TRUE(t.AddParagraph("The quick brown fox jumps over the lazy dog", true));
    ASSERT_TRUE(t.AddParagraph("", false));
    ASSERT_TRUE(t.AddParagraph("  as it stands, long line\nsecond", false));
    ASSERT_TRUE(t.AddParagraph("Supercalifragilistic word", true));
    // A reference is context, offset counted from 1, and length: "fox" starts at index 16, so its
    // offset is 17.
    ASSERT_TRUE(t.AddCrossRef({7, 17, 3}));   // "fox"
    ASSERT_TRUE(t.AddCrossRef({8, 36, 4}));   // "lazy"
    // Refused in turn: an offset before the first character, a range ending one past the 100
    // characters of text (43 + 0 + 32 + 25), and an empty range.
    EXPECT_FALSE(t.AddCrossRef({9, 0, 1}));
    EXPECT_FALSE(t.AddCrossRef({9, 100, 2}));
    EXPECT_FALSE(t.AddCrossRef({9, 1, 0}));

    t.SetWidth(10);
    EXPECT_EQ(Lines(t),
              (std::vector<std::string>{"The quick", "brown fox", "jumps over", "the lazy", "dog", "",
                                        "  as it stands, long line", "second", "Supercalif", "ragilistic", "word"}));
    // The unwrapped line is 25 long and is not cut, so the longest line may exceed the width of
    // 10.
    EXPECT_EQ(t.LongestLine(), 25);
    int line, column;
    t.CrossRefPlace(0, line, column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 6);
    t.CrossRefPlace(1, line, column);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 4);
    // Column 7 is the "o" of "fox"; column 5 is the blank before it, which belongs to no reference
    // and gives -1.
    EXPECT_EQ(t.CrossRefAt(t.LineStart(1) + 7), 0);
    EXPECT_EQ(t.CrossRefAt(t.LineStart(1) + 5), -1);

    t.SetWidth(80);
    EXPECT_EQ(Lines(t)[0], "The quick brown fox jumps over the lazy dog");
    t.CrossRefPlace(1, line, column);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 35);
    t.SetWidth(0);   // taken as 1: every word cut, nothing lost
    std::string joined;
    for (const std::string& l : Lines(t)) joined += l;
    // Blanks at the breaks appear in no line, so the words join up without them.
    EXPECT_EQ(joined.substr(0, 10), "Thequickbr");
}

TEST(HelpTopicLayout, TextIsBoundedByTheLongestTopic) {
    THelpTopic t;
    EXPECT_TRUE(t.AddParagraph(std::string(maxTopicText - 1, 'a'), true));
    // One character too many. The paragraph is refused whole and leaves the text as it was, so the
    // single "b" after it still fits exactly.
    EXPECT_FALSE(t.AddParagraph("bc", true));
    EXPECT_TRUE(t.AddParagraph("b", true));
    EXPECT_EQ(t.Text().size(), static_cast<std::size_t>(maxTopicText));
}

}   // namespace

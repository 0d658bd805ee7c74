// SPDX-License-Identifier: MIT
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "platform/dcl/dcl.h"
#include "platform/text/unicode.h"
#include "tools/bookmake/plaintext.h"
#include "tests/tools/toolrun.h"

namespace fs = std::filesystem;

namespace {

// Tests turning a plain text into the numbered chapters of a book, first in memory and then
// through the built programs. The PlainText tests take the steps apart: telling UTF-8 from code
// page 437, cutting bytes into lines, wrapping at 78 columns, converting characters, and gathering
// lines into chapters by heading, by count or at the caller's word. The BookMake tests run the
// program in the scratch directory Dir and judge its exit code, its messages and the files it
// leaves. Packed chapters are expanded with dcl::Explode before they are compared.
TEST(PlainText, WrapsAtBlanksWithinSeventyEightColumns) {
    const std::string para =
        "It was a cold night in the harbour, and the lamplighter walked the quay with a lantern that swung "
        "like a pendulum in the wind, its light falling on the cobbles and on the black water beyond.";
    // The text up to "quay with a" is exactly 78 characters long, so the first line also shows
    // that a line may fill the limit to its last column.
    const std::vector<std::string> lines = WrapLine(para);
    ASSERT_EQ(lines.size(), 3u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 78u) << l;
        EXPECT_NE(l.back(), ' ');
        // One blank between the lines restores the paragraph because it holds single blanks only,
        // and each break takes the place of one.
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, para);
    EXPECT_EQ(lines[0], "It was a cold night in the harbour, and the lamplighter walked the quay with a");

    // Blanks at the end go, an empty line stays one empty line, and a word of 100 characters is
    // cut at 78, leaving 22. An indent is repeated on the wrapped line: 4 + 40 + 1 + 40 is 85
    // columns, too many for one line. In the URL, the 20 characters up to the first single "/" and
    // the 61 after them make 81, so the break falls after that "/".
    struct {
        std::string In;
        std::vector<std::string> Out;
    } cases[] = {
        {"short line   ", {"short line"}},
        {"", {""}},
        {std::string(78, 'x'), {std::string(78, 'x')}},
        {std::string(100, 'y'), {std::string(78, 'y'), std::string(22, 'y')}},
        {"    " + std::string(40, 'a') + " " + std::string(40, 'b'),
         {"    " + std::string(40, 'a'), "    " + std::string(40, 'b')}},
        // A URL longer than a line breaks after a "/", nothing lost.
        {"see https://example.com/" + std::string(60, 'p') + "/" + std::string(30, 'q'),
         {"see", "https://example.com/", std::string(60, 'p') + "/", std::string(30, 'q')}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrapLine(c.In), c.Out) << c.In;
}

TEST(PlainText, ConvertsToCodePage437AndCountsWhatItReplaces) {
    TConversionReport report;
    bool utf8 = false;
    // A tab fills up to the next multiple of eight: after "a" it gives seven blanks, after eight
    // characters a full eight. A character with no glyph becomes a plain spelling, its base letter
    // or "?", while a combining mark is dropped and leaves its letter.
    struct {
        std::u32string In;
        std::string Out;
    } cases[] = {
        {U"a\tb", "a       b"},
        {U"12345678\tx", "12345678        x"},
        {U"Café naïve Ångström", "Caf\x82 na\x8Bve \x8Fngstr\x94m"},
        {U"box \u2502 \u2500 \u00B0", "box \xB3 \xC4 \xF8"},
        {U"\u201Cyes\u201D \u2014 it\u2019s\u2026", "\"yes\" -- it's..."},
        {U"\u0141\u00F3d\u017A \u20AC5",
         "L\xA2"
         "dz EUR5"},
        {U"snow\u2603 e\u0301", "snow? e"},
        {U"bell\u0007 eof\u001A", "bell? eof?"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToCp437Line(c.In, report), c.Out) << EncodeUtf8(c.In);
    // The report adds up over all the cases: five in the line of typographic quotes, three in the
    // one with the Euro sign (its ó has a glyph), two in the snowman line, where the dropped mark
    // counts too, and two control characters.
    EXPECT_EQ(report.ReplacedCount, 12);
    EXPECT_EQ(report.Replaced[0x2014], 1);
    EXPECT_EQ(report.Forms[0x2603], "?");
    // Asked with count() because operator[] on a map would itself make the entry that must not be
    // there.
    EXPECT_EQ(report.Replaced.count(0xE9), 0u);   // é has a glyph

    // Not UTF-8: taken as code page 437, every byte as it was.
    const std::u32string cp = DecodeText("Caf\x82 \xB3\xC4", utf8);
    EXPECT_FALSE(utf8);
    EXPECT_EQ(ToCp437Line(cp, report), "Caf\x82 \xB3\xC4");
    // The three bytes EF BB BF at the start mark the text as UTF-8 and are not handed on as a
    // character.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFok \xC3\xA9", utf8), U"ok \u00E9");
    EXPECT_TRUE(utf8);
}

TEST(PlainText, SplitsAtHeadingsOrEveryNLines) {
    TConversionReport report;
    TSplitRule headings;
    auto pattern = std::make_shared<TLinePattern>();
    std::string error;
    ASSERT_TRUE(pattern->Compile("^Chapter ", error)) << error;
    headings.Heading = pattern;
    // The text mixes CR LF, a lone CR and a lone LF, and each ends one line. What stands before
    // the first heading becomes chapter 0, its blank line included, and the LF at the very end
    // opens no further empty line.
    TChapters c = MakeChapters("A Title\r\n\r\nChapter 1\r\none\rChapter 2\ntwo\n", headings, report);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], (std::vector<std::string>{"A Title", ""}));
    EXPECT_EQ(c[1], (std::vector<std::string>{"Chapter 1", "one"}));
    EXPECT_EQ(c[2], (std::vector<std::string>{"Chapter 2", "two"}));

    // A text that opens with a heading gets a contents page as chapter 0.
    c = MakeChapters("Chapter Á\nalpha\nChapter B\nbeta", headings, report);
    ASSERT_EQ(c.size(), 3u);
    // The contents page lists the headings as converted: Á has no glyph in code page 437 and
    // appears as A.
    EXPECT_EQ(c[0], (std::vector<std::string>{"Contents", "", "  1  Chapter A", "  2  Chapter B"}));

    TSplitRule every;
    every.EveryLines = 2;
    // Five lines at two to a chapter leave one line for the last. Splitting by count adds no
    // contents page, so chapter 0 holds the text's own first lines.
    c = MakeChapters("1\n2\n3\n4\n5\n", every, report);
    EXPECT_EQ(c, (TChapters{{"1", "2"}, {"3", "4"}, {"5"}}));
}

// By display columns in UTF-8: Cyrillic wraps where its columns, not its
// bytes, fill the line; CJK text without blanks breaks between characters,
// never before a closing mark or after an opening one; a letter keeps its
// marks; nothing is lost.
TEST(PlainText, WrapsUtf8ByDisplayColumns) {
    auto times = [](std::string_view s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // The third field is what a break takes out of the text: a blank for Cyrillic, which breaks
    // between words, and nothing for the others, which break between characters. The last text is
    // 200 columns wide but 600 bytes long, as each mark adds two bytes and no column.
    const struct {
        const char* Name;
        std::string Text;
        std::string Joiner;   // between the lines, to give the text back
    } cases[] = {
        {"Cyrillic", times("Слово за слово, ", 20), " "},
        {"Chinese", times("他说：「我们走吧。」然后、", 20), ""},
        {"Japanese and Latin", times("日本語のテキストとEnglishの混在。", 10), ""},
        {"marks", times("x\u0301", 200), ""},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = WrapLine(c.Text, 78, true);
        ASSERT_GT(lines.size(), 1u) << c.Name;
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            EXPECT_LE(utext::Columns(l), 78) << c.Name << ": " << l;
            // The last line may be of any length. The others may stop a little short of 78 because
            // a word or a closing mark must not be torn off: four Cyrillic phrases and "Слово за"
            // make 72 columns, and the next word with its comma would make 79.
            if (i + 1 < lines.size()) {
                EXPECT_GE(utext::Columns(l), 70) << c.Name << ": " << l;
            }
            // rfind with position 0 looks only at the start of the line. A line starting with
            // U+0301 would mean that a letter had been parted from its mark.
            for (const char* closing : {"。", "、", "」", "：", "\u0301"}) {
                EXPECT_NE(l.rfind(closing, 0), 0u) << c.Name << ": " << l;
            }
            EXPECT_FALSE(l.ends_with("「")) << c.Name << ": " << l;
            joined += (i ? c.Joiner : "") + l;
        }
        // The repeated Cyrillic phrase ends in a blank, which wrapping drops, so it has to go from
        // the expected text as well.
        std::string text = c.Text;
        while (text.back() == ' ') text.pop_back();
        EXPECT_EQ(joined, text) << c.Name;
    }
}

// Each chapter on its own: code page 437 where every character has a glyph
// (the same bytes as before), else UTF-8 in NFC with nothing replaced;
// --cp437 and --utf8 ask for one of them always.
TEST(PlainText, EachChapterInCodePage437WhereItCanBeElseUtf8) {
    TSplitRule every;
    every.EveryLines = 2;
    const std::string text =
        "Caf\u00E9 au lait\n\tone tab\n"   // code page 437 has every glyph
        "Gl\u0105b, \u0142\u00F3d\u017A\n\u0421\u043B\u043E\u0432\u043E\n"   // Polish and Russian
        "e\u0301t\u00E9 \u4E2D\tx\n";   // decomposed é, a tab after a CJK character
    TConversionReport cpReport, report;
    std::vector<bool> kinds;
    // The run forced to code page 437 has a report of its own, so that its replacements do not
    // show up in the count for the automatic run, which must be zero.
    const TChapters cp = MakeChapters(text, every, cpReport, csCp437);
    const TChapters c = MakeChapters(text, every, report, csAuto, &kinds);
    // One entry for each chapter, true where it came out as UTF-8. Five lines at two to a chapter
    // give three chapters, and one character without a glyph is enough to turn its whole chapter
    // to UTF-8.
    EXPECT_EQ(kinds, (std::vector<bool>{false, true, true}));
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], cp[0]);
    EXPECT_EQ(c[0], (TChapter{"Caf\x82 au lait", "        one tab"}));
    EXPECT_EQ(c[1], (TChapter{"Gl\u0105b, \u0142\u00F3d\u017A", "\u0421\u043B\u043E\u0432\u043E"}));
    // The letters, the blank and the two-column character fill six columns, so the tab adds two
    // blanks to reach column eight. The e and its separate mark have been composed into one é.
    EXPECT_EQ(c[2], (TChapter{"\u00E9t\u00E9 \u4E2D  x"}));   // the CJK character takes two of the tab's eight
    EXPECT_EQ(report.ReplacedCount, 0);
    EXPECT_GT(cpReport.ReplacedCount, 0);

    // With csUtf8 even the first chapter, which code page 437 could hold, is written as UTF-8.
    const TChapters u = MakeChapters(text, every, report, csUtf8, &kinds);
    EXPECT_EQ(kinds, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(u[0], (TChapter{"Caf\u00E9 au lait", "        one tab"}));
    // Control characters never pass into a chapter, in UTF-8 either.
    EXPECT_EQ(MakeChapters("bell\x07 \u0416", every, report, csAuto)[0], (TChapter{"bell? \u0416"}));
    // This report has served the automatic run, the UTF-8 run and the bell. The first two replaced
    // nothing, so the bell is the only one counted.
    EXPECT_EQ(report.ReplacedCount, 1);
}

TEST(PlainText, BlocksGiveWhatTheWholeTextGives) {
    // UTF-8 told from code page 437 whatever the blocks cut.
    const struct {
        std::string Text;
        bool Utf8;
    } texts[] = {{"a\xC3\xA9"
                  "b\xE2\x80\x94"
                  "c\xF0\x9F\x98\x80"
                  "d",
                  true},
                 {"a\x82\xB3", false},
                 {"ends in a cut \xE2\x80", false},
                 {"overlong \xC0\xAF", false}};
    for (const auto& t : texts) {
        // Cutting at every position, both ends included, puts the cut inside each multi-byte
        // sequence once and also tries an empty first or second block.
        for (std::size_t cut = 0; cut <= t.Text.size(); ++cut) {
            std::string carry;
            // carry takes the bytes of an unfinished sequence from the first block to the second,
            // so the two calls must run in this order. It must be empty afterwards: in the text
            // ending in E2 80 no byte is wrong by itself, and only what is left in carry shows
            // that the sequence was never completed.
            const bool valid = ValidUtf8Block(std::string_view(t.Text).substr(0, cut), carry) &&
                               ValidUtf8Block(std::string_view(t.Text).substr(cut), carry) && carry.empty();
            EXPECT_EQ(valid, t.Utf8) << t.Text << " cut at " << cut;
        }
    }
    // Lines end alike where a CR LF falls between two blocks; a line with
    // no end in sight comes in pieces broken at blanks.
    std::string words;
    while (words.size() < 3 * TSourceLineDecoder::MaxLine) words += "word ";
    // The four short lines end in CR LF, CR, LF and CR LF, the last of them empty. The long run of
    // words after them is at least three times MaxLine, and "last" has no line end at all.
    const std::string text = "one\r\ntwo\rthree\n\r\n" + words + "\nlast";
    // Blocks of one byte part every CR from its LF, which must still count as one line end. The
    // larger sizes move the cuts to other places.
    for (std::size_t block : {1u, 2u, 4u, 7u, 65536u}) {
        TSourceLineDecoder splitter(true);
        std::vector<std::string> lines;
        const auto take = [&](std::u32string_view l) { return lines.push_back(EncodeUtf8(l)), true; };
        for (std::size_t at = 0; at < text.size(); at += block)
            ASSERT_TRUE(splitter.Feed(std::string_view(text).substr(at, block), take));
        // Feed cannot know that "last" is complete, since more bytes might follow. Finish hands it
        // on.
        ASSERT_TRUE(splitter.Finish(take));
        // Four short lines, at least three pieces of the long one and "last" make eight. Checking
        // this first also keeps begin() + 4 within the vector.
        ASSERT_GE(lines.size(), 8u) << block;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
                  (std::vector<std::string>{"one", "two", "three", ""}));
        EXPECT_EQ(lines.back(), "last");
        std::string joined;
        // The pieces lie between the fourth line and "last". Joined with nothing between them they
        // give back every blank, so here, unlike in WrapLine, a break loses no character.
        for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), TSourceLineDecoder::MaxLine);
            joined += lines[i];
        }
        EXPECT_EQ(joined, words) << block;
    }
}

TEST(PlainText, TheBooksLimitsStopTheWorkAtOnce) {
    TConversionReport report;
    std::string error;
    std::size_t passed = 0;
    TSplitRule every;
    every.EveryLines = 1;
    TChapterMaker many(every, report, [&](std::size_t, const TChapter&, std::string&) { return ++passed, true; });
    bool ok = true;
    for (int i = 0; ok && i < 2000; ++i) ok = many.AddLine(U"line", error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "more than 1000 chapters; a book has at most 1000");
    EXPECT_EQ(passed, 999u);   // chapters 1 to 999 went on; chapter 0 waits for the end

    const TSplitRule byCaller;
    TChapterMaker one(byCaller, report, [&](std::size_t, const TChapter&, std::string&) { return true; });
    // This rule names neither a heading nor a line count, so the caller opens the chapters. The
    // first one opened is chapter 1, as the message below shows.
    ASSERT_TRUE(one.StartChapter("", error));
    ok = true;
    std::size_t lines = 0;
    for (; ok && lines < 40000; ++lines) ok = one.AddLine(U"x", error);
    // The count includes the call that was refused: 32767 lines are taken, and the next one fails.
    EXPECT_EQ(lines, MaxChapterLines + 1);
    EXPECT_EQ(error, "chapter 1 has more than 32767 lines; the reader holds 32767 (split the text finer)");
}

using BookMake = ToolTest;

TEST_F(BookMake, WritesTheChaptersAndReportsReplacedCharacters) {
    Write("story.txt", "Title\nChapter 1\n\tTabbed \u2014 caf\u00E9\nChapter 2\n" + std::string(30, 'w') + " " +
                           std::string(60, 'z') + "\n");
    TToolResult r = Run(BOOKMAKE_PATH, "--cp437 --split '^Chapter ' -o book story.txt");
    ASSERT_EQ(r.Code, 0) << r.Output;
    // Five source lines become six because the last is 30 + 1 + 60 = 91 characters long and wraps
    // at its blank. "Title" stands before the first heading and is chapter 0.
    EXPECT_NE(r.Output.find("book: 3 chapters (GLIMWORT.000 to GLIMWORT.002), 6 lines"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("1 character has no code page 437 form"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("U+2014 \u2014 -> --, 1 time"), std::string::npos) << r.Output;
    EXPECT_EQ(Read("book/GLIMWORT.000"), "Title\r\n");
    EXPECT_EQ(Read("book/GLIMWORT.001"), "Chapter 1\r\n        Tabbed -- caf\x82\r\n");
    EXPECT_EQ(Read("book/GLIMWORT.002"),
              "Chapter 2\r\n" + std::string(30, 'w') + "\r\n" + std::string(60, 'z') + "\r\n");
    // Without --reader the book holds chapters only.
    EXPECT_FALSE(fs::exists(Dir / "book" / "reader"));

    // Named and imploded: a patched reader comes along.
    r = Run(BOOKMAKE_PATH, std::string("--cp437 --lines 2 --name Story --compress --reader '") + READER_PATH +
                               "' -o packed story.txt");
    ASSERT_EQ(r.Code, 0) << r.Output;
    std::string text;
    // With two lines to a chapter, STORY.001 gets the third and fourth lines, so the second
    // heading ends it instead of opening a chapter. The name given as Story is written in
    // capitals.
    ASSERT_EQ(dcl::Explode(Read("packed/STORY.001"), text), dcl::dcOk);
    EXPECT_EQ(text, "        Tabbed -- caf\x82\r\nChapter 2\r\n");
    EXPECT_TRUE(fs::exists(Dir / "packed" / "STORY.002"));
    EXPECT_FALSE(fs::exists(Dir / "packed" / "STORY.003"));
    // The reader copied into the book must name this book's first chapter and bookmark and have
    // compression switched on. The mouse setting is left as it was.
    r = Run(BOOKPATCH_PATH, "packed/reader --show");
    EXPECT_EQ(r.Output, "first chapter  STORY.000\nbookmark       STORY.BMK\ncompressed     on\nmouse          on\n");
}

// A text in other scripts makes UTF-8 chapters, the mark first (inside the
// imploded data too); a plain English text makes the bytes it always made.
TEST_F(BookMake, WritesUtf8ChaptersWithTheMark) {
    Write("story.txt", "Title\nChapter 1\nThe quay at dawn.\nChapter 2\n\u0421\u043B\u043E\u0432\u043E \u4E2D\u6587\n");
    TToolResult r = Run(BOOKMAKE_PATH, "--split '^Chapter ' -o book story.txt");
    ASSERT_EQ(r.Code, 0) << r.Output;
    // The kind is chosen for each chapter: only the one with Cyrillic and Chinese is counted as
    // UTF-8 and starts with the three mark bytes, while its neighbours stay as they were.
    EXPECT_NE(r.Output.find("book: 3 chapters (GLIMWORT.000 to GLIMWORT.002), 5 lines, 1 in UTF-8"), std::string::npos)
        << r.Output;
    EXPECT_EQ(r.Output.find("became"), std::string::npos) << r.Output;
    EXPECT_EQ(Read("book/GLIMWORT.001"), "Chapter 1\r\nThe quay at dawn.\r\n");
    EXPECT_EQ(Read("book/GLIMWORT.002"),
              "\xEF\xBB\xBF"
              "Chapter 2\r\n\u0421\u043B\u043E\u0432\u043E \u4E2D\u6587\r\n");
    r = Run(BOOKMAKE_PATH, std::string("--utf8 --compress --reader '") + READER_PATH + "' -o packed story.txt");
    ASSERT_EQ(r.Code, 0) << r.Output;
    std::string text;
    ASSERT_EQ(dcl::Explode(Read("packed/GLIMWORT.000"), text), dcl::dcOk);
    // Eight bytes are the three of the mark and the five of "Title". With --utf8 even this plain
    // chapter gets the mark.
    EXPECT_EQ(text.substr(0, 8),
              "\xEF\xBB\xBF"
              "Title");
    EXPECT_EQ(Run(BOOKMAKE_PATH, "--cp437 --utf8 -o other story.txt").Code, 2);
}

TEST_F(BookMake, HelpExplainsEveryOption) {
    const TToolResult r = Run(BOOKMAKE_PATH, "--help");
    EXPECT_EQ(r.Code, 0);
    for (const char* option :
         {"-o, --output DIR", "--split REGEX", "--lines N", "--name NAME", "--compress", "--binary", "--dict N",
          "--cp437", "--utf8", "--reader PROGRAM", "--max-memory SIZE", "--width N", "-h, --help"}) {
        // An option must start a line of the help, after two blanks, so a mention inside a
        // sentence does not count.
        const std::size_t at = r.Output.find("\n  " + std::string(option));
        ASSERT_NE(at, std::string::npos) << option << "\n" << r.Output;
        // The 3 skips the line end and the two blanks that the search put before the option. The
        // character after the option must be a blank or a line end, or "--lines N" would also
        // match a longer word starting with N.
        const char after = r.Output[at + 3 + std::string(option).size()];
        EXPECT_TRUE(after == ' ' || after == '\n') << option;
    }
}

TEST_F(BookMake, FailuresLeaveNoBookBehind) {
    Write("story.txt", "text\n");
    // This directory serves two cases: as an output that exists already and as a source that is no
    // file.
    fs::create_directory(Dir / "taken");
    // Code 2 stands for a command line that is refused, 1 for files that cannot be read or made.
    // The two entries allowed in Dir are story.txt and taken, so a directory left over from a
    // failed run would be noticed.
    ExpectCases(BOOKMAKE_PATH,
                {
                    {"-o taken story.txt", 1, "taken already exists"},
                    {"-o out missing.txt", 1, "cannot read missing.txt"},
                    {"-o out taken", 1, "cannot read taken"},
                    {"--split '(' -o out story.txt", 2, "not a POSIX extended regular expression"},
                    {"--name TOOLONGNAME -o out story.txt", 2, "the name is 1 to 8"},
                    {"--split x --lines 3 -o out story.txt", 2, "exclude each other"},
                    {"--compress --reader missing -o out story.txt", 1, "could not patch a copy of missing"},
                    {"-o nodir/out story.txt", 1, "cannot make a directory beside nodir/out"},
                    {"story.txt", 2, "no book directory given (-o DIR)"},
                },
                [&] { EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 2); });
}

// The half-made book of a run killed outright (no handler sees SIGKILL) is
// removed by the next run that writes the same book.
TEST_F(BookMake, TheNextRunRemovesWhatAKilledRunLeft) {
    {
        std::ofstream out(Dir / "long.txt");
        // Close to 150 MB of text keeps the run busy long enough to be caught at work. The
        // enclosing block closes the stream, so all of it is on disk before the program starts.
        for (int i = 0; i < 3000000; ++i) out << "Line " << i << " of a long text, made to take a while\n";
    }
    const auto leftovers = [&] {
        int n = 0;
        // The comparison is true, and adds one, for names that start with "hb.new-", the
        // directories in which a book called hb is being made.
        for (const auto& e : fs::directory_iterator(Dir)) n += e.path().filename().string().rfind("hb.new-", 0) == 0;
        return n;
    };
    // The program is started with fork and exec so that pid is the program itself and the SIGKILL
    // below reaches it and not a shell around it.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child has to leave by _exit if anything fails. Returning would run the rest of the
        // tests a second time in a copy of this process.
        if (chdir(Dir.c_str()) != 0) _exit(127);
        execl(BOOKMAKE_PATH, BOOKMAKE_PATH, "--compress", "-o", "hb", "long.txt", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Waits up to five seconds for the half-made directory to appear, since a kill before that
    // would leave nothing to clean up.
    for (int i = 0; i < 1000 && leftovers() == 0; ++i) usleep(5000);
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting also reaps the child, so its process number no longer belongs to anything when the
    // next run looks at the leftovers.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run was over before it could be killed";
    ASSERT_EQ(leftovers(), 1);
    // One of a process still running stays.
    fs::create_directory(Dir / ("hb.new-" + std::to_string(getpid()) + "-abcdef"));
    Write("short.txt", "a short text\n");
    const TToolResult r = Run(BOOKMAKE_PATH, "-o hb short.txt");
    ASSERT_EQ(r.Code, 0) << r.Output;
    // Two directories stood here before the run. The count shows that one went, and the next check
    // that it was the dead process's.
    EXPECT_EQ(leftovers(), 1);
    EXPECT_TRUE(fs::exists(Dir / ("hb.new-" + std::to_string(getpid()) + "-abcdef")));
}

}   // namespace

// SPDX-License-Identifier: MIT
#include "book/text/linecollection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <span>
#include <thread>
#include <vector>
#include "book/text/textlines.h"
#include "platform/dos/dos.h"
#include "platform/dos/fault.h"
#include "platform/text/unicode.h"
#include "platform/tv/system/memory.h"
#include "tests/harness/files.h"

namespace {

// Lines of every length from 0 to 300 (cut to 255), several blocks' worth,
// read back whole and in order; empty lines are null items.
TEST(LineCollectionTest, LinesAcrossBlocksReadBackInOrder) {
    TLineCollection lines(5, 5);
    auto text = [](int i) { return std::string(static_cast<std::size_t>(i % 301), static_cast<char>('!' + i % 90)); };
    const int count = 2000;   // about 250 KiB of text
    for (int i = 0; i < count; ++i) {
        if (lines.Count == lines.Limit) lines.SetLimit(lines.Limit * 2);
        lines.Insert(lines.NewLine(text(i)));
    }
    ASSERT_EQ(lines.Count, count);
    for (int i = 0; i < count; ++i) {
        std::string expected = text(i).substr(0, 255);
        ASSERT_EQ(lines.LineAt(i), expected) << "line " << i;
        EXPECT_EQ(lines.At(i) == nullptr, expected.empty()) << "line " << i;
    }
}

// FreeAll gives the storage back, and the list takes new lines afterwards.
TEST(LineCollectionTest, FreeAllGivesTheBlocksBack) {
    TLineCollection lines(5, 5);
    lines.SetLimit(4000);
    const int32_t withItems = MemAvail();
    for (int i = 0; i < 4000; ++i) lines.Insert(lines.NewLine(std::string(200, 'a')));
    EXPECT_LT(MemAvail(), withItems - 4000 * 200);
    lines.FreeAll();
    EXPECT_EQ(lines.Count, 0);
    EXPECT_GE(MemAvail(), withItems - 1024);   // a few small blocks stay in the allocator's caches
    lines.Insert(lines.NewLine("again"));
    EXPECT_EQ(lines.LineAt(0), "again");
}

// In a UTF-8 list a line keeps 255 columns, however many bytes they take,
// and a line longer than a block gets a block of its own.
TEST(LineCollectionTest, Utf8LinesKeepTheirColumns) {
    TLineCollection lines(5, 5, TLineCollection::MinBlockSize);
    lines.Utf8 = true;
    std::string cyrillic, cjk;
    for (int i = 0; i < 300; ++i) cyrillic += "ж";
    for (int i = 0; i < 200; ++i) cjk += "中";
    lines.Insert(lines.NewLine(cyrillic));
    lines.Insert(lines.NewLine(cjk));
    lines.Insert(lines.NewLine(std::string(255, 'a')));
    EXPECT_EQ(lines.LineAt(0), cyrillic.substr(0, 510));
    EXPECT_EQ(lines.LineAt(1), cjk.substr(0, 381));
    EXPECT_EQ(lines.LineAt(2), std::string(255, 'a'));
}

}   // namespace

// ReadText against what SplitFile gives a TLineSplitter for the same bytes.
namespace {

namespace fs = std::filesystem;

class ReadTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() / ("readtext-" + std::to_string(getpid()));
        fs::create_directories(Dir);
        File = Dir / "text";
    }
    void TearDown() override {
        SetHeapLimit(0);
        fs::remove_all(Dir);
    }

    void Write(const std::string& bytes) const { WriteFile(File, bytes); }

    // The lines of the text rules, as the splitter finds them in the file;
    // utf8 (when given) tells whether it found the UTF-8 mark.
    std::vector<std::string> Reference(bool* utf8 = nullptr) const {
        struct TCollect : TLineSink {
            std::vector<std::string> Lines;
            bool Line(std::string_view text) override {
                Lines.emplace_back(text);
                return true;
            }
        } sink;
        TLineSplitter splitter(sink);
        dos::TFile file;
        EXPECT_EQ(file.Open(File.string(), dos::omRead), 0);
        EXPECT_EQ(SplitFile(file, splitter), 0);
        if (utf8) *utf8 = splitter.Utf8();
        return sink.Lines;
    }

    // Reads the file into lines and checks everything the list says of
    // them against the reference; where tells the case in a failure.
    void ExpectSameAsSplitter(std::size_t blockSize, const std::string& where) const {
        bool utf8 = false;
        const std::vector<std::string> expected = Reference(&utf8);
        TLineCollection lines(5, 5, blockSize);
        dos::TFile file;
        ASSERT_EQ(file.Open(File.string(), dos::omRead), 0);
        const TTextRead read = lines.ReadText(file);
        EXPECT_EQ(read.Error, 0) << where;
        EXPECT_EQ(read.TooLong, false) << where;
        EXPECT_EQ(lines.Utf8, utf8) << where;
        std::vector<std::string> got;
        bool nullsRight = true;
        int longest = 0;
        for (int i = 0; i < lines.Count; ++i) {
            got.emplace_back(lines.LineAt(i));
            nullsRight = nullsRight && (lines.At(i) == nullptr) == got.back().empty();
            longest = std::max(longest, utf8 ? utext::Columns(got.back()) : static_cast<int>(got.back().size()));
        }
        ASSERT_EQ(got, expected) << where;
        ASSERT_TRUE(nullsRight) << where << ": empty lines are null items, no others";
        EXPECT_EQ(read.Longest, longest) << where;
    }

    // Each piece after head and the first at bytes of background, for every
    // at (by step) across the first two blocks, then more background. The
    // texts end with a Ctrl-Z and what follows it fills the file to
    // fileSize, so that each case only overwrites the file (a fresh file
    // each time makes the test ten times slower).
    void PiecesEverywhere(std::span<const std::pair<const char*, std::string>> pieces, const std::string& head,
                          const std::string& background, std::size_t fileSize, std::size_t step) {
        Write(std::string(fileSize, '\x1A'));
        std::fstream out(File, std::ios::in | std::ios::out | std::ios::binary);
        for (std::size_t blockSize : {TLineCollection::MinBlockSize, std::size_t{700}})
            for (const auto& [name, piece] : pieces)
                for (std::size_t at = 0; at < 2 * blockSize; at += step) {
                    std::string text = head + background.substr(0, at) + piece + background.substr(0, 600) + "\x1A";
                    text.resize(fileSize, 'z');
                    out.seekp(0);
                    out.write(text.data(), static_cast<std::streamsize>(text.size()));
                    out.flush();
                    ExpectSameAsSplitter(blockSize, std::string(name) + " at " + std::to_string(at) + " in blocks of " +
                                                        std::to_string(blockSize));
                    if (HasFatalFailure()) return;
                }
    }

    fs::path Dir, File;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// The pieces block ends must be able to fall in.
const std::pair<const char*, std::string> Pieces[] = {
    {"CR LF", "ab\r\ncd\r\n"},
    {"CR alone", "ab\rcd\r"},
    {"lone LFs", "a\nb\n\n\rc"},
    {"LF CR", "a\n\rb"},
    {"CR LF LF", "a\r\n\nb\r\n"},
    {"empty lines", "\r\n\r\n\r\r\n"},
    {"254", Repeat('d', 254) + "\r\n"},
    {"255", Repeat('e', 255) + "\r\n"},
    {"256", Repeat('f', 256) + "\r\n"},
    {"300", Repeat('g', 300) + "\r\n"},
    {"Ctrl-Z mid-line", "one\r\ntw\x1Ao\r\nthree\r\n"},
    {"Ctrl-Z at a line start", "one\r\n\x1Atwo\r\n"},
    {"Ctrl-Z right after CR", "one\r\x1A\n"},
    {"Ctrl-Z in a cut tail", Repeat('h', 260) + "\x1Azz"},
    {"bytes kept", std::string("\t\x01\x00\xB3\xFF~\r\n", 8)},
};

// Lines of many kinds before and after the piece: short, empty, CR-only
// ends and cut lines, so that every block has a different past.
std::string Background() {
    std::string s;
    for (int i = 0; s.size() < 3000; ++i) {
        s += Repeat(static_cast<char>('A' + i % 26), static_cast<std::size_t>(i * 37 % 70));
        s += i % 5 == 0 ? "\r" : "\r\n";
        if (i % 9 == 0) s += Repeat('L', 280) + "\r\n";
    }
    return s;
}

// Every piece at every offset across the first blocks, so that block ends
// fall between CR and LF, just after a CR, inside short, cut and 255-character
// lines, and just before a Ctrl-Z.
TEST_F(ReadTextTest, SameLinesAsTheSplitterWhereverTheBlocksEnd) {
    const std::string background = Background();
    PiecesEverywhere(Pieces, "", background, 2 * 700 + 1600, 1);
}

std::string Times(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

const std::string Mark = "\xEF\xBB\xBF";

// The same in UTF-8 texts, where a line ends at its 255th column: lines of
// two-, three- and four-byte characters cut there, a letter with more marks
// than the bytes a line keeps, and the mark itself cut by the first read.
TEST_F(ReadTextTest, Utf8LinesAsTheSplitterReadsThemWhereverTheBlocksEnd) {
    const std::pair<const char*, std::string> pieces[] = {
        {"Cyrillic 300", Times("ж", 300) + "\r\n"},
        {"CJK 200", Times("中", 200) + "\r\n"},
        {"emoji 140", Times("\U0001F600", 140) + "\r\n"},
        {"1,000 marks", "a" + Times("\u0301", 1000) + "\r\n"},
        {"cluster at column 255", std::string(254, 'a') + "e\u0301\u0302b\r\n"},
        {"invalid bytes", std::string(300, '\xC3') + "\r"},
        {"short Greek lines", Times("Σίσυφος\r\n", 20)},
    };
    std::string background;
    for (int i = 0; background.size() < 3000; ++i)
        background += Times(i % 2 ? "Слово " : "語", i * 7 % 50) + (i % 5 ? "\r\n" : "\r");
    PiecesEverywhere(pieces, Mark, background, 3 + 2 * 700 + 2100 + 600 + 1, 3);
}

// The whole texts, and the reader's own block size.
TEST_F(ReadTextTest, WholeTextsAsTheSplitterReadsThem) {
    const std::pair<const char*, std::string> texts[] = {
        {"zero-length file", ""},
        {"no carriage return", Repeat('n', 100000) + "\n" + Repeat('m', 10)},
        {"only Ctrl-Z", "\x1A"},
        {"only line ends", "\r\n\r\r\n\n"},
        {"no line end at the end", "one\r\ntwo"},
        {"long lines across 64 KiB blocks",
         [] {
             std::string s;
             for (int i = 0; s.size() < 400000; ++i)
                 s += Repeat('a' + i % 26, static_cast<std::size_t>(i * 131 % 3000)) + "\r\n";
             return s;
         }()},
        {"the mark alone", Mark},
        {"the mark's start alone", "\xEF\xBB"},
        {"a UTF-8 text", Mark + Times("Слово и дело\r\n", 5000)},
        {"60-character lines",
         [] {
             std::string s;
             for (int i = 0; i < 5000; ++i) s += Repeat('a' + i % 26, 60) + "\r\n";
             return s;
         }()},
    };
    for (const auto& [name, text] : texts)
        for (std::size_t blockSize : {TLineCollection::MinBlockSize, TLineCollection::DefaultBlockSize}) {
            Write(text);
            ExpectSameAsSplitter(blockSize, std::string(name) + " in blocks of " + std::to_string(blockSize));
        }
}

// A FIFO has no size to foresee the lines from and gives its bytes as the
// writer sends them.
TEST_F(ReadTextTest, FifoGivesTheSameLines) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += Repeat('a' + i % 26, static_cast<std::size_t>(i % 300)) + (i % 7 ? "\r\n" : "\r");
    Write(text);
    const std::vector<std::string> expected = Reference();
    const fs::path fifo = Dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        dos::TFile out;
        if (out.Open(fifo.string(), dos::omReadWrite) != 0) return;
        for (std::size_t at = 0; at < text.size(); at += 1000)
            out.Write(text.data() + at, std::min<std::size_t>(1000, text.size() - at));
        out.Close();
    });
    TLineCollection lines(5, 5, 700);
    dos::TFile in;
    ASSERT_EQ(in.Open(fifo.string(), dos::omRead), 0);
    const TTextRead read = lines.ReadText(in);
    writer.join();
    EXPECT_EQ(read.Error, 0);
    ASSERT_EQ(lines.Count, static_cast<int>(expected.size()));
    for (int i = 0; i < lines.Count; ++i) ASSERT_EQ(lines.LineAt(i), expected[i]) << "line " << i;
}

// The mark counts when a FIFO gives it a byte at a time.
TEST_F(ReadTextTest, MarkSplitAcrossFifoReads) {
    const fs::path fifo = Dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        dos::TFile out;
        if (out.Open(fifo.string(), dos::omReadWrite) != 0) return;
        for (const std::string piece : {"\xEF", "\xBB",
                                        "\xBF"
                                        "слово\r\n",
                                        "два"}) {
            out.Write(piece.data(), piece.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        out.Close();
    });
    TLineCollection lines(5, 5);
    dos::TFile in;
    ASSERT_EQ(in.Open(fifo.string(), dos::omRead), 0);
    lines.ReadText(in);
    writer.join();
    EXPECT_TRUE(lines.Utf8);
    ASSERT_EQ(lines.Count, 2);
    EXPECT_EQ(lines.LineAt(0), "слово");
    EXPECT_EQ(lines.LineAt(1), "два");
}

// Past MaxChapterLines the reading stops and says so; a read error ends the
// text with its code.
TEST_F(ReadTextTest, TooManyLinesAndReadErrors) {
    std::string text;
    for (int i = 0; i <= MaxChapterLines; ++i) text += "x\r\n";
    Write(text);
    {
        TLineCollection lines(5, 5);
        dos::TFile file;
        ASSERT_EQ(file.Open(File.string(), dos::omRead), 0);
        EXPECT_TRUE(lines.ReadText(file).TooLong);
        EXPECT_EQ(lines.Count, MaxChapterLines);
    }
    Write(text.substr(0, text.size() - 3));   // exactly the most
    ExpectSameAsSplitter(TLineCollection::DefaultBlockSize, "MaxChapterLines lines");
    TLineCollection lines(5, 5);
    dos::TFile file;
    ASSERT_EQ(file.Open(File.string(), dos::omRead), 0);
    dos::InjectIoError(dos::ioRead, EIO);
    EXPECT_EQ(lines.ReadText(file).Error, dos::deReadFault);
    EXPECT_EQ(lines.Count, 0);
}

// keepGoing is asked before every read, so low memory stops the text before
// another block is taken; what was read is whole lines of the text, and
// FreeAll gives it all back.
TEST_F(ReadTextTest, LowMemoryStopsBeforeTheNextBlock) {
    std::string text;
    for (int i = 0; i < 30000; ++i) text += Repeat('a' + i % 26, 60) + "\r\n";
    Write(text);
    const std::vector<std::string> expected = Reference();
    TLineCollection lines(5, 5);
    const int32_t before = MemAvail();
    SetHeapLimit(HeapLimit() - before + 300 * 1024);   // 300 KiB to spare
    dos::TFile file;
    ASSERT_EQ(file.Open(File.string(), dos::omRead), 0);
    lines.ReadText(file, [] { return !LowMemory(); });
    EXPECT_TRUE(LowMemory());
    EXPECT_GE(MemAvail(), 0);
    EXPECT_GT(lines.Count, 0);
    EXPECT_LT(lines.Count, static_cast<int>(expected.size()));
    for (int i = 0; i < lines.Count; ++i) ASSERT_EQ(lines.LineAt(i), expected[i]) << "line " << i;
    lines.FreeAll();
    SetHeapLimit(0);
    // All but the list's item array, which keeps its size.
    EXPECT_GE(MemAvail(), before - 1024 - lines.Limit * static_cast<int>(sizeof(void*)));
}

}   // namespace

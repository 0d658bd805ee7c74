// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <cstring>
#include <filesystem>
#include "book/patchblock.h"
#include "tests/tools/toolrun.h"

namespace fs = std::filesystem;

namespace {

// Tests changing the settings stored inside the reader program: the names of the first chapter and
// the bookmark, and the switches for compression and the mouse. Each test patches a copy of the
// reader in the scratch directory, then finds the block by its marker in the file's bytes and
// compares fields, surrounding bytes and permissions. The refusal cases compare the whole file
// with its earlier contents to show that an error changes nothing.
class BookPatch : public ToolTest {
protected:
    // The base class comes first because the copy needs its directory Dir. With a fresh copy for
    // each test, no patch touches the built reader or carries over into the next test.
    void SetUp() override {
        ToolTest::SetUp();
        fs::copy_file(READER_PATH, Dir / "reader");
    }
    // The block as it stands in a program file in Dir.
    TPatchBlock Block(const std::string& name) const {
        const std::string bytes = Read(name);
        // The marker is the byte 0x0B, which is 11, followed by 11 letters.
        const std::string marker = std::string(1, '\x0B') + "READER" + "PATCH";
        TPatchBlock b{};
        const std::size_t at = bytes.find(marker);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.find(marker, at + 1), std::string::npos);
        // The marker is the start of the block, so the copy begins at the marker. memcpy is used
        // because the bytes may lie at any alignment in the string. Without a marker the caller
        // gets a block of zeros.
        if (at != std::string::npos) std::memcpy(&b, bytes.data() + at, sizeof b);
        return b;
    }
};

TEST_F(BookPatch, ShowsAndSetsTheFieldsKeepingTheRunBit) {
    // Run without options, the program only prints the settings.
    TToolResult r = Run(BOOKPATCH_PATH, "reader");
    ASSERT_EQ(r.Code, 0) << r.Output;
    EXPECT_EQ(r.Output,
              "first chapter  GLIMWORT.000\n"
              "bookmark       GLIMWORT.BMK\n"
              "compressed     off\n"
              "mouse          on\n");
    const std::string before = Read("reader");
    r = Run(BOOKPATCH_PATH, "reader --first-chapter STORY.000 --bookmark STORY.BMK --compressed on --mouse off");
    ASSERT_EQ(r.Code, 0) << r.Output;
    const TPatchBlock b = Block("reader");
    EXPECT_EQ(b.FirstChapterName.View(), "STORY.000");
    // The old name, GLIMWORT.000, fills all 12 characters and the new one only nine. The other
    // three must be zero, with no rest of the old name behind the new one. The length is given
    // because a plain literal would end at the first zero.
    EXPECT_EQ(std::string(b.FirstChapterName.Chars, 12), std::string("STORY.000\0\0\0", 12));
    EXPECT_EQ(b.BookmarkName.View(), "STORY.BMK");
    EXPECT_EQ(b.CompressedChapters, 1);
    EXPECT_EQ(b.MouseEnabled, 0);
    // No option above names the help file, so its field must come through the patch unchanged.
    EXPECT_EQ(b.HelpFileName.View(), "READER.HLP");
    EXPECT_NE(fs::status(Dir / "reader").permissions() & fs::perms::owner_exec, fs::perms::none);
    // Only the block changed.
    const std::string after = Read("reader");
    // The comparisons below use offsets found in the old file, and these fit the new one only if
    // the length is the same.
    ASSERT_EQ(after.size(), before.size());
    const std::size_t at = before.find(std::string(1, '\x0B') + "READER" + "PATCH");
    const std::size_t end = at + sizeof(TPatchBlock);
    EXPECT_EQ(after.substr(0, at), before.substr(0, at));
    EXPECT_EQ(after.substr(end), before.substr(end));
    // Without this check, a run that wrote nothing at all would pass the two before it.
    EXPECT_NE(after.substr(at, sizeof(TPatchBlock)), before.substr(at, sizeof(TPatchBlock)));

    // A copy: the source stays as it was.
    r = Run(BOOKPATCH_PATH, "reader --compressed off -o copy --show");
    ASSERT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(r.Output.find("compressed     off"), std::string::npos);
    EXPECT_EQ(Block("copy").CompressedChapters, 0);
    // The copy is made from the reader as patched above, so it keeps STORY.000 and differs only in
    // the field set here.
    EXPECT_EQ(Block("copy").FirstChapterName.View(), "STORY.000");
    EXPECT_EQ(Block("reader").CompressedChapters, 1);
    EXPECT_NE(fs::status(Dir / "copy").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(BookPatch, RefusesBadNamesAndFilesWithoutExactlyOneMarker) {
    // Two readers in one file hold two markers, and the program cannot tell which block is meant.
    Write("twice", Read("reader") + Read("reader"));
    Write("none", "no block in here");
    fs::create_directory(Dir / "adir");
    const std::string original = Read("reader");
    // The names break the 8.3 form one way at a time: ten characters before the dot, four after
    // it, none before it, a blank, a dot with nothing behind it, a slash. A bad name gives code 1,
    // while a switch that is neither on nor off, or has no value, gives 2 like other command line
    // errors.
    ExpectCases(BOOKPATCH_PATH,
                {
                    {"reader --first-chapter LONGERNAME.000", 1, "is not a DOS file name"},
                    {"reader --first-chapter STORY.0000", 1, "is not a DOS file name"},
                    {"reader --bookmark .BMK", 1, "is not a DOS file name"},
                    {"reader --bookmark 'MY BOOK.BMK'", 1, "is not a DOS file name"},
                    {"reader --bookmark STORY.", 1, "is not a DOS file name"},
                    {"reader --first-chapter a/b.000", 1, "is not a DOS file name"},
                    {"reader --compressed yes", 2, "bookpatch: --compressed takes on or off, not yes"},
                    {"reader --mouse", 2, "bookpatch: option --mouse needs a value"},
                    {"twice --compressed on", 1, "twice holds the patch block's marker more than once"},
                    {"none --show", 1, "none holds no patch block"},
                    {"missing --show", 1, "cannot read missing"},
                    {"adir --show", 1, "cannot read adir"},
                    {"reader --compressed on -o nodir/copy", 1, "cannot write nodir/copy"},
                    {"reader --compressed on -o adir", 1, "cannot write adir: it is a directory"},
                },
                [&] { EXPECT_EQ(Read("reader"), original); });
    // Names that fit: 8.3, no extension, lower case and DOS punctuation.
    for (const char* name : {"A", "GLIMWORT.000", "story_1.bmk", "X-Y~Z.$$$", "12345678.123"}) {
        // The single quotes matter for X-Y~Z.$$$, where a shell would otherwise put its process
        // number in place of $$.
        TToolResult r = Run(BOOKPATCH_PATH, std::string("reader --bookmark '") + name + "'");
        EXPECT_EQ(r.Code, 0) << name << r.Output;
        // Accepted names are stored as typed: story_1.bmk stays in lower case.
        EXPECT_EQ(Block("reader").BookmarkName.View(), name);
    }
    // Nothing but the programs and the directory is left in Dir.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 4);
}

}   // namespace

// SPDX-License-Identifier: MIT
#include "app/helpname.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include "book/patchblock.h"
#include "tests/harness/savedstate.h"

namespace {

struct HelpNameCase {
    const char* program;
    const char* help;
};

TEST(HelpFileName, TakesDirectoryAndNameUpToTheFirstDot) {
    const HelpNameCase cases[] = {
        {"/some/dir/reader", "/some/dir/reader.HLP"},
        {"/some/dir/reader.exe", "/some/dir/reader.HLP"},
        {"/some/dir/book.v2.bin", "/some/dir/book.HLP"},
        {"/some/my.dir/Reader", "/some/my.dir/Reader.HLP"},   // dots in directories stay
        {"/a/b/../c/./reader", "/a/c/reader.HLP"},
        {"/reader", "/reader.HLP"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeHelpFileName(c.program), c.help) << c.program;
}

TEST(HelpFileName, RelativeAndEmptyPathsUseTheCurrentDirectory) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::string dir = cwd;
    // The root directory comes back as "/", already ending in a slash; other directories come
    // without one.
    if (dir.back() != '/') dir += '/';
    EXPECT_EQ(MakeHelpFileName("bin/reader"), dir + "bin/reader.HLP");
    // With no program name, only the extension follows the directory: in /tmp this gives
    // "/tmp/.HLP".
    EXPECT_EQ(MakeHelpFileName(""), dir + ".HLP");
}

TEST(HelpFileName, LongPathsAreKeptWholeAndNeverStoredCut) {
    std::string dir = "/" + std::string(70, 'd') + "/" + std::string(30, 'e') + "/";
    std::string name = MakeHelpFileName(dir + "reader");
    EXPECT_EQ(name, dir + "reader.HLP");
    // The directory has 1 + 70 + 1 + 30 + 1 = 103 characters and "reader.HLP" 10, so the path has
    // 113, well past the 79 that the block's field holds.
    ASSERT_GT(name.size(), 79u);

    TSavedState saved;
    // SetHelpFileName writes both the full path and the block's field, so both are kept for
    // restoring.
    saved.Keep(PatchBlock).Keep(HelpFilePath);
    std::string before = HelpFileName.Str();
    SetHelpFileName(name);
    EXPECT_EQ(HelpFilePath, name);
    EXPECT_EQ(HelpFileName.Str(), before);   // too long for the field: left as it was

    SetHelpFileName("/books/reader.HLP");
    EXPECT_EQ(HelpFilePath, "/books/reader.HLP");
    EXPECT_EQ(HelpFileName.Str(), "/books/reader.HLP");
}

}   // namespace

// SPDX-License-Identifier: MIT
#include <filesystem>

#include "platform/dos/dos.h"
#include "tempdir.h"

namespace {

using Names = TTempDirTest;

// Checks how names written the DOS way are mapped onto a file system that tells case apart:
// matching a name to an entry, testing that one exists, building a full path and changing
// directory. The Names tests create entries in one spelling and ask for them in another, so the
// files they write and the relative names given to dos have to meet in the current directory. The
// System tests need no such files and check what is read from the running system.
TEST_F(Names, LastPartMatchesWithoutRegardToCase) {
    WriteFile("GLIMWORT.003", "upper");
    WriteFile("glimwort.004", "lower");
    std::filesystem::create_directory("sub");
    WriteFile("sub/Book.Txt", "mixed");
    EXPECT_EQ(dos::ResolveName("glimwort.003"), "GLIMWORT.003");
    EXPECT_EQ(dos::ResolveName("GLIMWORT.004"), "glimwort.004");
    EXPECT_EQ(dos::ResolveName("sub\\BOOK.TXT"), "sub/Book.Txt");
    EXPECT_EQ(dos::ResolveName("SUB/book.txt"), "SUB/book.txt");   // directories are taken as given
    EXPECT_EQ(dos::ResolveName("new\\file.txt"), "new/file.txt");
    dos::TFile f;
    ASSERT_EQ(f.Open("glimwort.003", dos::omRead), 0);
    char buf[8];
    std::size_t done;
    ASSERT_EQ(f.Read(buf, sizeof buf, done), 0);
    EXPECT_EQ(std::string(buf, done), "upper");
}

TEST_F(Names, TheExactNameWinsOverACaseMatch) {
    // These are three separate files only where the file system tells case apart. a.TXT matches
    // all of them, and A.TXT sorts first because A comes before a and T before t in byte order.
    WriteFile("a.txt", "lower");
    WriteFile("A.TXT", "upper");
    WriteFile("A.txt", "mixed");
    EXPECT_EQ(dos::ResolveName("a.txt"), "a.txt");
    EXPECT_EQ(dos::ResolveName("A.TXT"), "A.TXT");
    EXPECT_EQ(dos::ResolveName("a.TXT"), "A.TXT");   // no exact one: the first in byte order
}

TEST_F(Names, FindAnyCountsEveryKindOfEntry) {
    WriteFile("GLIMWORT.001", "");
    WriteFile(".hidden", "");
    std::filesystem::create_directory("Chapters");
    // The link's target does not exist but the entry itself does, so a check that followed links
    // would miss it.
    std::filesystem::create_symlink("nowhere", "dangling");
    for (const char* name : {"GLIMWORT.001", "glimwort.001", ".hidden", "chapters", "Chapters/", "dangling", "."}) {
        EXPECT_TRUE(dos::FindAny(name)) << name;
    }
    for (const char* name : {"", "GLIMWORT.002", "nodir/GLIMWORT.001", "GLIMWORT.001/x"}) {
        EXPECT_FALSE(dos::FindAny(name)) << name;
    }
}

TEST_F(Names, FullPathResolvesDotsTextuallyAndKeepsCase) {
    const std::string cwd = std::filesystem::current_path().string();
    const std::string parent = std::filesystem::current_path().parent_path().string();
    // The test creates none of these names, so the results have to come from the text alone. A
    // trailing slash is kept, and .. at the root stays at the root.
    const std::pair<std::string, std::string> cases[] = {
        {".", cwd},
        {"..", parent},
        {"a/../b", cwd + "/b"},
        {"Books\\Glim\\GLIMWORT.000", cwd + "/Books/Glim/GLIMWORT.000"},
        {"sub/", cwd + "/sub/"},
        {"sub/./", cwd + "/sub/"},
        {"", cwd + "/"},
        {"/x/./y/../z", "/x/z"},
        {"/../..", "/"},
        {"\\", "/"},
        {"//x//y", "/x/y"},
    };
    for (const auto& [name, full] : cases) EXPECT_EQ(dos::FullPath(name), full) << "'" << name << "'";
}

TEST_F(Names, ChangeDirectory) {
    std::filesystem::create_directory("Sub");
    WriteFile("file", "");
    const std::string start = dos::GetCurDir();
    EXPECT_EQ(start, std::filesystem::current_path().string());
    EXPECT_EQ(dos::ChDir(""), 0);
    EXPECT_EQ(dos::ChDir(":"), 0);   // the empty drive
    EXPECT_EQ(dos::GetCurDir(), start);
    EXPECT_EQ(dos::ChDir("missing"), dos::dePathNotFound);
    EXPECT_EQ(dos::ChDir("file"), dos::dePathNotFound);
    EXPECT_EQ(dos::GetCurDir(), start);
    EXPECT_EQ(dos::ChDir("sub"), 0);
    // The directory is reported as it is spelled on disk, Sub, not as it was asked for.
    EXPECT_EQ(dos::GetCurDir(), start + "/Sub");
    EXPECT_EQ(dos::ChDir(".."), 0);
    EXPECT_EQ(dos::GetCurDir(), start);
}

TEST(System, KernelReleaseAsDosVersion) {
    struct TCase {
        const char* Release;
        int Major, Minor;
    };
    // A part that is missing or not a number counts as 0, and a major number above 255 is held
    // there: 300.2 gives 255 and 2.
    for (TCase c : {TCase{"6.1.0-18-amd64", 6, 1}, TCase{"5.10", 5, 10}, TCase{"4", 4, 0}, TCase{"3.0-rc1", 3, 0},
                    TCase{"", 0, 0}, TCase{"x.y", 0, 0}, TCase{"300.2", 255, 2}}) {
        const dos::TDosVersion v = dos::ParseKernelRelease(c.Release);
        EXPECT_EQ(v.Major, c.Major) << c.Release;
        EXPECT_EQ(v.Minor, c.Minor) << c.Release;
    }
    EXPECT_GE(dos::DosVersion().Major, 2);   // any kernel this runs on
}

TEST(System, ProgramPathAndEnvironment) {
    const std::string self = dos::ProgramPath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self.front(), '/');
    // This ties the test to the name of its binary, so renaming that means changing this line too.
    EXPECT_EQ(std::filesystem::path(self).filename(), "dos_tests");
    setenv("READER_TEST_VAR", "value", 1);
    EXPECT_EQ(dos::GetEnv("READER_TEST_VAR"), "value");
    unsetenv("READER_TEST_VAR");
    // An unset variable reads the same as an empty one.
    EXPECT_EQ(dos::GetEnv("READER_TEST_VAR"), "");
}

}   // namespace

// SPDX-License-Identifier: MIT
#include "book/paths.h"

#include <gtest/gtest.h>

namespace {

// The three pieces joined give the name back unchanged. The directory runs through the last
// separator, or through the drive's colon; the extension starts at the first dot after that, so
// "A.B.C" splits into "A" and ".B.C", and ".hidden" has an empty base.
TEST(SplitPath, PiecesTable) {
    struct {
        const char* Name;
        const char* Dir;
        const char* Base;
        const char* Ext;
    } cases[] = {
        {"A:\\BOOK\\GLIMWORT.007", "A:\\BOOK\\", "GLIMWORT", ".007"},
        {"GLIMWORT.000", "", "GLIMWORT", ".000"},
        {"A.B.C", "", "A", ".B.C"},
        {"C:NAME.TXT", "C:", "NAME", ".TXT"},
        {"/home/reader/books/glimwort.003", "/home/reader/books/", "glimwort", ".003"},
        {"/home/reader/", "/home/reader/", "", ""},
        {"NOEXT", "", "NOEXT", ""},
        {"DOT.", "", "DOT", "."},
        {"dir/.hidden", "dir/", "", ".hidden"},
        {"", "", "", ""},
        // Linux names are not cut to 8.3.
        {"/a/averyveryverylongname.extension", "/a/", "averyveryverylongname", ".extension"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitPath(c.Name, ppDir), c.Dir) << c.Name;
        EXPECT_EQ(SplitPath(c.Name, ppName), c.Base) << c.Name;
        EXPECT_EQ(SplitPath(c.Name, ppExt), c.Ext) << c.Name;
        EXPECT_EQ(NameOf(c.Name), c.Base) << c.Name;
    }
    // A selector of 4 gives an empty string, even for a path that has all three pieces.
    EXPECT_EQ(SplitPath("A:\\X.Y", 4), "");
}

TEST(SplitPath, DirectoryIsNotCutToDosSize) {
    std::string dir = "/" + std::string(120, 'd') + "/";
    // SplitPath keeps the closing separator, all 122 characters here, while DirOf drops it and
    // returns 121.
    EXPECT_EQ(SplitPath(dir + "GLIMWORT.001", ppDir), dir);
    EXPECT_EQ(DirOf(dir + "GLIMWORT.001"), dir.substr(0, dir.size() - 1));
}

// The drive comes back in upper case without its colon. The directory loses its closing separator
// unless it is the root, so "C:\GLIMWORT.005" gives "\" while "C:GLIMWORT.005", with no separator
// at all, gives "".
TEST(DriveAndDir, TableOfCases) {
    struct {
        const char* Name;
        const char* Drive;
        const char* Dir;
    } cases[] = {
        {"C:\\BOOKS\\GLIMWORT.005", "C", "\\BOOKS"},
        {"c:\\BOOKS\\", "C", "\\BOOKS"},
        {"C:\\", "C", "\\"},
        {"C:\\GLIMWORT.005", "C", "\\"},
        {"C:GLIMWORT.005", "C", ""},
        {"/home/reader/books/GLIMWORT.005", "", "/home/reader/books"},
        {"/home/reader/", "", "/home/reader"},
        {"/GLIMWORT.005", "", "/"},
        {"/", "", "/"},
        {"GLIMWORT.005", "", ""},
        {"sub/dir/GLIMWORT.005", "", "sub/dir"},
        {"../up/", "", "../up"},
        {"/mnt/a:b/X", "", "/mnt/a:b"},   // a colon that is not a drive
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DriveOf(c.Name), c.Drive) << c.Name;
        EXPECT_EQ(DirOf(c.Name), c.Dir) << c.Name;
    }
}

// The dot is left off, except that a name ending in a bare dot gives ".", which tells "DOT." from
// "NOEXT". Dots in directory names do not count.
TEST(ExtOf, TableOfCases) {
    struct {
        const char* Name;
        const char* Ext;
    } cases[] = {
        {"GLIMWORT.007", "007"}, {"A:\\BOOK\\GLIMWORT.000", "000"}, {"NOEXT", ""}, {"DOT.", "."}, {"A.B.C", "B.C"},
        {"/x.y/NAME", ""},       {"/x/glimwort.bmk", "bmk"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtOf(c.Name), c.Ext) << c.Name;
}

// Paths are compared by whole components, so "/a/bc" is not inside "/a/b". Each base component
// beyond the shared part costs one "..": from "/a/b", "/x" shares only the root and needs two. A
// closing slash on the path is kept, and the base itself gives "".
TEST(RelativePath, TableOfCases) {
    struct {
        const char* Path;
        const char* Base;
        const char* Rel;
    } cases[] = {
        {"/a/b/GLIMWORT.005", "/a/b", "GLIMWORT.005"},
        {"/a/b/c/d/GLIMWORT.005", "/a/b", "c/d/GLIMWORT.005"},
        {"/a/x/GLIMWORT.005", "/a/b", "../x/GLIMWORT.005"},
        {"/x/GLIMWORT.005", "/a/b", "../../x/GLIMWORT.005"},
        {"/a/b/c/", "/a/b", "c/"},
        {"/a/b/", "/a/b", ""},
        {"/a/b/GLIMWORT.005", "/", "a/b/GLIMWORT.005"},
        {"/a/bc/X", "/a/b", "../bc/X"},
    };
    for (const auto& c : cases) EXPECT_EQ(RelativePath(c.Path, c.Base), c.Rel) << c.Path << " from " << c.Base;
}

}   // namespace

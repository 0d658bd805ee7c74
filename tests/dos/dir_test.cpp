// SPDX-License-Identifier: MIT
#include <filesystem>

#include "platform/dos/dir.h"
#include "platform/dos/dos.h"
#include "tempdir.h"

namespace {

using Listing = TTempDirTest;

// Lists the subdirectories of a small tree and compares the return code, the names and their
// order.
TEST_F(Listing, SubdirectoriesSortedWithoutRegardToCase) {
    for (const char* d : {"beta", "Alpha", "alpha2", ".hidden", "ALPHA"}) std::filesystem::create_directory(d);
    WriteFile("afile", "");
    std::filesystem::create_directory_symlink("beta", "link");
    std::filesystem::create_symlink("afile", "filelink");
    // The old entry must vanish, as the list is replaced and not added to.
    std::vector<std::string> names{"stale"};
    ASSERT_EQ(dos::ListSubdirectories("", names), 0);
    // Names equal but for case fall in byte order, ALPHA before Alpha; link counts because it
    // leads to a directory, filelink does not.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "ALPHA", "Alpha", "alpha2", "beta", "link"}));
    ASSERT_EQ(dos::ListSubdirectories(Dir + "\\BETA", names), 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(Listing, MissingOrNotADirectory) {
    WriteFile("afile", "");
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(dos::ListSubdirectories("missing", names), dos::dePathNotFound);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(dos::ListSubdirectories("afile", names), dos::dePathNotFound);
}

}   // namespace

// SPDX-License-Identifier: MIT
// The state directory: where it is, and that nothing is kept in a root that
// is a link or not a directory.
#include "platform/dos/statedir.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "tests/dos/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Checks which path the state directory gets from XDG_STATE_HOME and HOME, and how making it
// treats a root that is absent or already occupied. The tests change those variables for the whole
// process, so the fixture copies their values beforehand and puts them back afterwards. The base
// fixture's SetUp runs first and its TearDown last, since the directories are made under its
// scratch directory.
class StateDirTest : public TTempDirTest {
protected:
    void SetUp() override {
        TTempDirTest::SetUp();
        for (const char* name : {"XDG_STATE_HOME", "HOME"})
            if (const char* v = std::getenv(name)) Saved.emplace_back(name, v);
    }
    void TearDown() override {
        // Both are cleared first, so a variable that was unset before the test, and so has no
        // entry in Saved, ends unset again.
        unsetenv("XDG_STATE_HOME");
        unsetenv("HOME");
        for (const auto& [name, value] : Saved) setenv(name.c_str(), value.c_str(), 1);
        TTempDirTest::TearDown();
    }
    // Hides the base fixture's Saved, a path which the base's own SetUp and TearDown go on using.
    std::vector<std::pair<std::string, std::string>> Saved;
};

// A relative value counts as unset: "relative/state" gives way to HOME, and a relative HOME with
// nothing before it leaves an empty result.
TEST_F(StateDirTest, TheRootIsAnAbsoluteXdgStateHomeElseHomesLocalState) {
    struct TCase {
        const char* Xdg;   // nullptr: unset
        const char* Home;
        std::string Expected;
    } cases[] = {
        {"/var/state/me", "/home/me", "/var/state/me/quirestack-reader/k"},
        {"relative/state", "/home/me", "/home/me/.local/state/quirestack-reader/k"},
        {nullptr, "/home/me", "/home/me/.local/state/quirestack-reader/k"},
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    for (const TCase& c : cases) {
        c.Xdg ? setenv("XDG_STATE_HOME", c.Xdg, 1) : unsetenv("XDG_STATE_HOME");
        c.Home ? setenv("HOME", c.Home, 1) : unsetenv("HOME");
        EXPECT_EQ(dos::StateDirectory("k"), c.Expected) << (c.Xdg ? c.Xdg : "(unset)");
    }
}

TEST_F(StateDirTest, MadePrivateAndRefusedWhereTheRootIsALinkOrAFile) {
    setenv("HOME", Dir.c_str(), 1);
    std::string error;
    ASSERT_TRUE(dos::MakeStateDirectory("book-1", error)) << error;
    const fs::path root = fs::path(Dir) / ".local/state/quirestack-reader";
    EXPECT_EQ(fs::status(root).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_directory(root / "book-1"));

    struct TCase {
        const char* Name;
        void (*Place)(const fs::path& root);
        const char* Reason;
    } cases[] = {
        {"a link to someone's directory", [](const fs::path& r) { fs::create_directory_symlink("/tmp", r); },
         "is a symbolic link"},
        {"a file", [](const fs::path& r) { WriteFile(r, "x"); }, "is not a directory"},
    };
    for (const TCase& c : cases) {
        const fs::path home = fs::path(Dir) / c.Name;
        fs::create_directories(home);
        c.Place(home / "quirestack-reader");
        setenv("XDG_STATE_HOME", home.c_str(), 1);
        error.clear();
        EXPECT_FALSE(dos::MakeStateDirectory("book-1", error)) << c.Name;
        EXPECT_EQ(error, "cannot use the state directory: " + (home / "quirestack-reader").string() + " " + c.Reason)
            << c.Name;
        // The link leads to /tmp, so following it would have left book-1 there.
        EXPECT_FALSE(fs::exists("/tmp/book-1")) << c.Name;
    }
}

}   // namespace

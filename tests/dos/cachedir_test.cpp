// SPDX-License-Identifier: MIT
// The cache services: where the cache is, directories made and taken back,
// a directory put in another's place whole, and work in a child that a
// signal stops with what it started.
#include "platform/dos/cachedir.h"
#include "platform/dos/process/child.h"

#include <signal.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/dos/tempdir.h"

namespace fs = std::filesystem;

namespace {

// Runs the cache services on real directories under the fixture's Dir, and the child runner with
// real processes, messages and signals. The directory tests build a small tree, call a service and
// look at what is left on disk. The child tests hand RunInChild one function to run in the child
// and callbacks to run in the parent, then check the exit code or signal that comes back.
class CacheDirTest : public TTempDirTest {};
class ChildWorkTest : public TTempDirTest {};

TEST_F(CacheDirTest, TheCacheIsAnAbsoluteXdgCacheHomeElseHomesDotCache) {
    // A relative or empty XDG_CACHE_HOME counts as unset and falls back to HOME plus /.cache; with
    // no absolute HOME either, the answer is an empty string.
    struct TCase {
        const char* Xdg;   // nullptr: unset
        const char* Home;
        std::string Expected;
    } cases[] = {
        {"/var/cache/me", "/home/me", "/var/cache/me"},
        {"relative/cache", "/home/me", "/home/me/.cache"},
        {"", "/home/me", "/home/me/.cache"},
        {nullptr, "/home/me", "/home/me/.cache"},
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    // The environment belongs to the whole process, so both values are copied before the table
    // overwrites them; a pointer from getenv may not outlive a setenv. A variable that was set but
    // empty comes back unset.
    const std::string savedXdg = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const TCase& c : cases) {
        c.Xdg ? setenv("XDG_CACHE_HOME", c.Xdg, 1) : unsetenv("XDG_CACHE_HOME");
        c.Home ? setenv("HOME", c.Home, 1) : unsetenv("HOME");
        EXPECT_EQ(dos::UserCacheDirectory(), c.Expected) << (c.Xdg ? c.Xdg : "(unset)");
    }
    savedXdg.empty() ? unsetenv("XDG_CACHE_HOME") : setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(CacheDirTest, DirectoriesMadeAreListedAndTakenBackOnlyWhileEmpty) {
    const std::string base = std::string(Dir);
    std::vector<std::string> made;
    std::string error;
    ASSERT_TRUE(dos::MakeDirectories(base + "/a/b/c", error, made)) << error;
    // The list runs from the outermost new directory inwards; base was there before and is not in
    // it.
    EXPECT_EQ(made, (std::vector<std::string>{base + "/a", base + "/a/b", base + "/a/b/c"}));
    // Mode 0700: a directory made on the way is open to its owner alone.
    EXPECT_EQ(fs::status(base + "/a/b").permissions() & fs::perms::all, fs::perms::owner_all);
    WriteFile(base + "/a/kept", "someone else's file");
    // c and then b are empty and go, but a holds the kept file and stays, though it is on the list
    // too.
    dos::RemoveEmptyDirectories(made);
    EXPECT_FALSE(fs::exists(base + "/a/b"));
    EXPECT_TRUE(fs::exists(base + "/a/kept"));

    // A file in the way is a failure that names the path.
    WriteFile(base + "/file", "x");
    // Cleared so that the last check sees only what this call adds.
    made.clear();
    EXPECT_FALSE(dos::MakeDirectories(base + "/file/cache", error, made));
    EXPECT_NE(error.find(base + "/file"), std::string::npos) << error;
    EXPECT_TRUE(made.empty());
}

TEST_F(CacheDirTest, ReplaceDirectoryPutsTheNewOneInPlaceWhole) {
    const std::string base = std::string(Dir), target = base + "/book";
    std::string error;
    fs::create_directory(base + "/first");
    WriteFile(base + "/first/GLIMWORT.000", "first");
    ASSERT_TRUE(dos::ReplaceDirectory(base + "/first", target, error)) << error;
    EXPECT_EQ(ReadFile(target + "/GLIMWORT.000"), "first");

    fs::create_directory(base + "/second");
    WriteFile(base + "/second/GLIMWORT.000", "second");
    // The target now exists and holds a file, which a plain rename of a directory would refuse, so
    // this covers replacing and not just placing.
    ASSERT_TRUE(dos::ReplaceDirectory(base + "/second", target, error)) << error;
    EXPECT_EQ(ReadFile(target + "/GLIMWORT.000"), "second");
    EXPECT_FALSE(fs::exists(base + "/second"));
    // Only book is left: no copy of the first directory set aside stays beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator()), 1);

    // A missing source fails, and the old target keeps its contents.
    EXPECT_FALSE(dos::ReplaceDirectory(base + "/missing", target, error));
    EXPECT_EQ(ReadFile(target + "/GLIMWORT.000"), "second");
}

TEST_F(CacheDirTest, OnlyOldScratchDirectoriesOfTheirPrefixAreRemoved) {
    const std::string base = std::string(Dir);
    for (const char* name : {".making-old", ".making-new", "book-old"}) fs::create_directory(base + "/" + name);
    WriteFile(base + "/.making-old/GLIMWORT.000", "half made");
    WriteFile(base + "/.making-file", "not a directory");
    // One hour past the 24-hour limit passed below, so whatever gets this time counts as old.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(25);
    // Each survivor misses one condition: .making-new is too young, book-old has another prefix
    // and .making-file is no directory. The times are set after the files are written, since a new
    // entry renews its directory's time.
    for (const char* name : {".making-old", "book-old", ".making-file"}) fs::last_write_time(base + "/" + name, old);
    dos::RemoveStaleDirectories(base, ".making-", 24 * 3600);
    EXPECT_FALSE(fs::exists(base + "/.making-old"));
    EXPECT_TRUE(fs::exists(base + "/.making-new"));
    EXPECT_TRUE(fs::exists(base + "/book-old"));
    EXPECT_TRUE(fs::exists(base + "/.making-file"));
    dos::RemoveStaleDirectories(base + "/missing", ".making-", 0);   // nothing to do, no failure
}

TEST_F(CacheDirTest, StampChangesWithSizeAndTime) {
    const std::string file = std::string(Dir) + "/doc.epub";
    WriteFile(file, "abc");
    dos::TFileStamp a, b, c;
    std::string error;
    ASSERT_TRUE(dos::StampOf(file, a, error));
    EXPECT_EQ(a.Size, 3);
    // The size stays 3, so the time alone has to tell a from b.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
    ASSERT_TRUE(dos::StampOf(file, b, error));
    EXPECT_FALSE(a == b);
    ASSERT_TRUE(dos::StampOf(file, c, error));
    EXPECT_TRUE(b == c);
    EXPECT_FALSE(dos::StampOf(std::string(Dir) + "/none", c, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(ChildWorkTest, MessagesArriveWholeAndInOrderAndTheResultComesBack) {
    std::vector<std::string> got;
    int ticks = 0;
    const dos::TChildResult r = dos::RunInChild(
        [](const dos::TSendMessage& send) {
            send("one");
            send(std::string(100000, 'x'));   // more than a pipe holds at once
            send("");
            // The child is silent for a quarter of a second, which leaves the waiting parent time
            // to tick at least twice.
            usleep(250000);
            // Code 7 shows that the last argument reached the child as TMPDIR; another directory
            // there gives 8.
            return std::getenv("TMPDIR") == std::string("/tmp/child-temp") ? 7 : 8;
        },
        [&](std::string_view m) { got.emplace_back(m); }, [&] { ++ticks; }, 50, "/tmp/child-temp");
    EXPECT_EQ(r.Code, 7);
    EXPECT_EQ(r.Signal, 0);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "one");
    EXPECT_EQ(got[1].size(), 100000u);
    // An empty message still arrives as one, so the borders between messages are kept and not just
    // their bytes.
    EXPECT_EQ(got[2], "");
    EXPECT_GE(ticks, 2);
}

TEST_F(ChildWorkTest, AnEndingSignalStopsTheChildAndWhatItStarted) {
    const std::string pidFile = std::string(Dir) + "/grandchild";
    const dos::TChildResult r = dos::RunInChild(
        [&](const dos::TSendMessage& send) {
            const pid_t grandchild = fork();
            if (grandchild == 0) {
                execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
                // Reached only if exec fails; it keeps the forked copy from running on through the
                // test program.
                _exit(127);
            }
            // Written before the message goes out, since that message makes the parent raise the
            // signal: the other way round, the child could be stopped before the pid is on disk.
            WriteFile(pidFile, std::to_string(grandchild));
            send("started");
            pause();
            return 0;
        },
        [&](std::string_view) { kill(getpid(), SIGTERM); }, {}, 50, std::string(Dir));
    // The SIGTERM that the message callback sends to its own process does not end the test
    // program; it is reported here.
    EXPECT_EQ(r.Signal, SIGTERM);
    const pid_t grandchild = std::atoi(ReadFile(pidFile).c_str());
    ASSERT_GT(grandchild, 0);
    // The orphan may stay a zombie where nothing reaps it; it must not run.
    std::string stat;
    // Polls for about two seconds, 100 rounds of 20 ms. In /proc the state letter follows the
    // closing parenthesis of the command name, so ") Z" is a zombie.
    for (int i = 0; i < 100; ++i) {
        stat = ReadFileIfAny("/proc/" + std::to_string(grandchild) + "/stat");
        if (stat.empty() || stat.find(") Z") != std::string::npos) break;
        usleep(20000);
    }
    EXPECT_TRUE(stat.empty() || stat.find(") Z") != std::string::npos) << stat;
    // The parent's own handler for the signal is back.
    struct sigaction now {};
    // With a null new action the call only reads the current one.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}   // namespace

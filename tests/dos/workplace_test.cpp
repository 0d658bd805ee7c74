// SPDX-License-Identifier: MIT
// The work file's place: the current directory when it can be written, else
// a directory of the user's own that is trusted only when it is one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/dos/privatedir.h"
#include "platform/dos/workplace.h"
#include "tests/dos/tempdir.h"
#include "tests/harness/tmpfsmount.h"

namespace fs = std::filesystem;

namespace {

// Checks where the work file goes for a book directory that is writable or read-only, and which
// directories are accepted as private to the user. The fixture points TMPDIR into the scratch
// directory and unsets XDG_RUNTIME_DIR, so the places tried first lie inside the test's own tree.
// A test that needs an unwritable book mounts a read-only tmpfs over Book, and the mount has to go
// before the base fixture removes the tree.
class WorkPlaceTest : public TTempDirTest {
protected:
    void SetUp() override {
        TTempDirTest::SetUp();
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"})
            if (const char* v = getenv(name)) SavedEnv.emplace_back(name, v);
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", (Dir + "/tmp").c_str(), 1);
        fs::create_directory(Dir + "/tmp");
        Book = Dir + "/book";
        fs::create_directory(Book);
    }
    void TearDown() override {
        // Dropped before the base's TearDown, because a directory cannot be removed while a file
        // system is mounted on it.
        Tmpfs.reset();
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        for (const auto& [name, value] : SavedEnv) setenv(name.c_str(), value.c_str(), 1);
        TTempDirTest::TearDown();
    }
    // Book as a read-only tmpfs; false when none can be mounted here.
    bool MakeBookReadOnly() {
        Tmpfs = std::make_unique<TTmpfsMount>(Book, "64k");
        return Tmpfs->MakeReadOnly();
    }
    std::vector<std::pair<std::string, std::string>> SavedEnv;
    std::string Book;
    std::unique_ptr<TTmpfsMount> Tmpfs;
};

TEST_F(WorkPlaceTest, AWritableDirectoryHoldsItsOwnWorkFile) {
    std::string place, why;
    EXPECT_EQ(dos::WorkPlace(Book, place, why), 0);
    EXPECT_EQ(place, Book);
    EXPECT_TRUE(fs::is_empty(Dir + "/tmp"));
}

// Whether path is a directory of the user's own that nobody else may enter.
void ExpectPrivate(const fs::path& path) {
    struct stat st {};
    // lstat does not follow a link, so a link to a perfectly private directory still fails the
    // S_ISDIR check below.
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << path;
    EXPECT_EQ(st.st_uid, geteuid()) << path;
    // The mask keeps the set-id and sticky bits too, so the mode must be 0700 exactly.
    EXPECT_EQ(st.st_mode & 07777, 0700u) << path;
}

// Each case arranges the candidates anew and asks again for the same book. WorkPlace must return 0
// even when the user's directory under TMPDIR is refused, which means it found yet another place.
TEST_F(WorkPlaceTest, AReadOnlyDirectoryUsesTheUsersOwnDirectoryAndPassesOverAnyOther) {
    if (!MakeBookReadOnly()) GTEST_SKIP() << "no tmpfs can be mounted here";
    // The name under TMPDIR carries the user id, for example quirestack-reader-0 for root, while
    // the one under XDG_RUNTIME_DIR is plain quirestack-reader.
    const std::string user = Dir + "/tmp/quirestack-reader-" + std::to_string(geteuid());
    const std::string sub = dos::WorkPlaceName(Book);
    const std::string runtime = Dir + "/run", other = Dir + "/other";
    fs::create_directory(runtime);
    const auto anotherUsers = [&](const std::string& dir) {
        fs::create_directory(dir);
        // Open to all, so that the owner, not the mode, is what rules the directory out.
        fs::permissions(dir, fs::perms::all);
        ASSERT_EQ(chown(dir.c_str(), 12345, 12345), 0);
    };
    struct {
        const char* What;
        std::function<void()> Arrange;
        std::string Place;   // "" for a place outside the one refused
    } cases[] = {
        {"TMPDIR, made 0700", [] {}, user + "/" + sub},
        {"XDG_RUNTIME_DIR first", [&] { setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1); },
         runtime + "/quirestack-reader/" + sub},
        {"XDG_RUNTIME_DIR that cannot be made: TMPDIR",
         [&] { setenv("XDG_RUNTIME_DIR", (Dir + "/none/x").c_str(), 1); }, user + "/" + sub},
        {"the user's own, open to all: made private",
         [&] {
             fs::create_directories(user + "/" + sub);
             fs::permissions(user, fs::perms::all);
             fs::permissions(user + "/" + sub, fs::perms::all);
         },
         user + "/" + sub},
        {"a link in the user directory's place", [&] { fs::create_directory_symlink(other, user); }, ""},
        {"a file in its place", [&] { WriteFile(user, "x"); }, ""},
        {"another user's directory", [&] { anotherUsers(user); }, ""},
        {"another user's directory holding the book's",
         [&] {
             anotherUsers(user);
             // Made after the chown, so the subdirectory is the user's own and only its parent is
             // foreign; the place is refused all the same.
             fs::create_directory(user + "/" + sub);
         },
         ""},
        {"a link for the book's subdirectory",
         [&] {
             fs::create_directory(user);
             fs::create_directory_symlink(other, user + "/" + sub);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::error_code ec;
        // remove_all deletes a link itself and not its target, so clearing what the previous case
        // left is sound even where user was a link to other.
        fs::remove_all(user, ec);
        fs::remove_all(runtime + "/quirestack-reader", ec);
        fs::remove_all(other, ec);
        fs::create_directory(other);
        unsetenv("XDG_RUNTIME_DIR");
        c.Arrange();
        std::string place, why;
        ASSERT_EQ(dos::WorkPlace(Book, place, why), 0);
        if (!c.Place.empty()) {
            EXPECT_EQ(place, c.Place);
        } else {
            // rfind from position 0 finds only a prefix, so npos means the place is not below the
            // refused directory.
            EXPECT_EQ(place.rfind(user + "/", 0), std::string::npos) << place;
            EXPECT_EQ(fs::path(place).filename(), sub);
            EXPECT_TRUE(fs::is_empty(other)) << "written through a link";
        }
        // The parent is checked as well, since whoever may write in it could rename or replace the
        // book's subdirectory.
        ExpectPrivate(fs::path(place).parent_path());
        ExpectPrivate(place);
    }
}

TEST_F(WorkPlaceTest, APrivateDirectoryIsRefusedWithItsNameAndWhy) {
    // Neither a nor a/b exists, so the last case shows that missing parents are not created: the
    // error is that of a plain mkdir.
    const std::string link = Dir + "/link", file = Dir + "/file", theirs = Dir + "/theirs", missing = Dir + "/a/b";
    fs::create_directory_symlink(Dir, link);
    WriteFile(file, "x");
    fs::create_directory(theirs);
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    struct {
        std::string Path, Why;
    } cases[] = {
        {link, link + " is a symbolic link"},
        {file, file + " is not a directory"},
        {theirs, theirs + " belongs to another user"},
        {missing, missing + " cannot be made: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(dos::PrivateDirectory(c.Path, why)) << c.Path;
        EXPECT_EQ(why, c.Why);
    }
}

// A name starts with the directory's last component, with characters such as blank, colon and
// backslash turned into underscores, and goes on after a dash with a part that tells equal
// components apart: /media/cd/book and /media/cd2/book both start with "book-" yet differ. The
// root has no component and gets "book-" too.
TEST_F(WorkPlaceTest, EveryBookDirectoryHasASubdirectoryOfItsOwn) {
    const std::string names[] = {
        dos::WorkPlaceName("/media/cd/book"),  dos::WorkPlaceName("/media/cd2/book"),
        dos::WorkPlaceName("/media/cd/book/"), dos::WorkPlaceName("/"),
        dos::WorkPlaceName("/x/a b:c\\d"),     dos::WorkPlaceName("/x/" + std::string(300, 'n')),
    };
    EXPECT_EQ(names[0].rfind("book-", 0), 0u);
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[0], names[2]);   // two spellings of one path still never share another book's
    EXPECT_EQ(names[3].rfind("book-", 0), 0u);
    EXPECT_EQ(names[4].rfind("a_b_c_d-", 0), 0u);
    // The component of 300 letters has to be cut, which keeps the name within what a file system
    // allows for one entry.
    EXPECT_LT(names[5].size(), 80u);
    for (const std::string& n : names) EXPECT_EQ(n.find('/'), std::string::npos) << n;
}

}   // namespace

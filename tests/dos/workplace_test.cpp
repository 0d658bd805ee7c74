// The work file's place: the current directory when it can be written, else
// a directory of the user's own that is trusted only when it is one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/dos/workplace.h"
#include "tests/dos/tempdir.h"
#include "tests/harness/tmpfsmount.h"

namespace fs = std::filesystem;

namespace {

// Gives WorkPlace a known environment: no XDG_RUNTIME_DIR, a TMPDIR inside the test's own
// directory and an empty Book, so nothing of the user's real set-up takes part.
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
        // The mount object goes first, because the base class then removes Dir with everything in
        // it, and a directory still mounted on cannot be removed.
        Tmpfs.reset();
        // SavedEnv lists only variables that were set, so both are cleared first and one that was
        // unset stays so.
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        for (const auto& [name, value] : SavedEnv) setenv(name.c_str(), value.c_str(), 1);
        TTempDirTest::TearDown();
    }
    // Book as a read-only tmpfs; false when none can be mounted here.
    bool MakeBookReadOnly() {
        // A read-only mount refuses writes even to root, whom permission bits would not stop.
        Tmpfs = std::make_unique<TTmpfsMount>(Book, "64k");
        return Tmpfs->MakeReadOnly();
    }
    std::vector<std::pair<std::string, std::string>> SavedEnv;
    std::string Book;
    std::unique_ptr<TTmpfsMount> Tmpfs;
};

TEST_F(WorkPlaceTest, AWritableDirectoryHoldsItsOwnWorkFile) {
    std::string place;
    EXPECT_EQ(dos::WorkPlace(Book, place), 0);
    EXPECT_EQ(place, Book);
    // The fallback directory is not made when it is not needed.
    EXPECT_TRUE(fs::is_empty(Dir + "/tmp"));
}

TEST_F(WorkPlaceTest, AReadOnlyDirectoryUsesTheUsersOwnDirectoryForTheBook) {
    if (!MakeBookReadOnly()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string user = Dir + "/tmp/quirestack-reader-" + std::to_string(geteuid());
    const std::string runtime = Dir + "/run";
    fs::create_directory(runtime);
    struct {
        const char* What;
        std::function<void()> Arrange;
        std::string Place;   // "" for a refusal
    } cases[] = {
        {"TMPDIR, made 0700", [] {}, user + "/" + dos::WorkPlaceName(Book)},
        {"XDG_RUNTIME_DIR first", [&] { setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1); },
         runtime + "/quirestack-reader/" + dos::WorkPlaceName(Book)},
        {"XDG_RUNTIME_DIR that cannot be made: TMPDIR", [&] { setenv("XDG_RUNTIME_DIR", (Dir + "/none/x").c_str(), 1); },
         user + "/" + dos::WorkPlaceName(Book)},
        {"a link in the user directory's place", [&] { fs::create_directory_symlink(Dir, user); }, ""},
        {"a file in its place", [&] { WriteText(user, "x"); }, ""},
        {"another user's directory", [&] {
             fs::create_directory(user);
             // Giving a directory to another user takes privilege; without it the ASSERT fails the
             // test but leaves only this lambda.
             ASSERT_EQ(chown(user.c_str(), 12345, 12345), 0);
         }, ""},
        {"a link for the book's subdirectory", [&] {
             fs::create_directory(user);
             fs::create_directory_symlink(Dir, user + "/" + dos::WorkPlaceName(Book));
         }, ""},
    };
    // The cases share one mount and one directory tree, so each starts by undoing what the one
    // before it arranged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::error_code ec;
        // remove_all does not follow links: where a case put a link to Dir, only the link goes and
        // the test's directory stays.
        fs::remove_all(user, ec);
        fs::remove_all(runtime + "/quirestack-reader", ec);
        // A value left from an earlier case would be tried ahead of TMPDIR.
        unsetenv("XDG_RUNTIME_DIR");
        c.Arrange();
        std::string place;
        const int code = dos::WorkPlace(Book, place);
        if (c.Place.empty()) {
            EXPECT_EQ(code, 5);
            // A refusal leaves the book's own directory in place, never the path that was turned
            // down.
            EXPECT_EQ(place, Book);
            continue;
        }
        ASSERT_EQ(code, 0);
        EXPECT_EQ(place, c.Place);
        struct stat st {};
        for (const fs::path& d : {fs::path(place).parent_path(), fs::path(place)}) {
            // Both levels are checked, the user's directory and the book's subdirectory, with
            // lstat so that a link cannot pass for the directory it points to.
            ASSERT_EQ(lstat(d.c_str(), &st), 0) << d;
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << d;
            // The mask 07777 takes in the setuid, setgid and sticky bits, so the mode has to be
            // exactly 0700.
            EXPECT_EQ(st.st_mode & 07777, 0700u) << d;
        }
    }
}

TEST_F(WorkPlaceTest, EveryBookDirectoryHasASubdirectoryOfItsOwn) {
    const std::string names[] = {
        dos::WorkPlaceName("/media/cd/book"), dos::WorkPlaceName("/media/cd2/book"),
        dos::WorkPlaceName("/media/cd/book/"), dos::WorkPlaceName("/"), dos::WorkPlaceName("/x/a b:c\\d"),
        dos::WorkPlaceName("/x/" + std::string(300, 'n')),
    };
    EXPECT_EQ(names[0].rfind("book-", 0), 0u);
    // Both paths end in book, so the part after the hyphen has to tell them apart.
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[0], names[2]);   // two spellings of one path still never share another book's
    // The root has no last component to take a name from and gets book instead.
    EXPECT_EQ(names[3].rfind("book-", 0), 0u);
    // Space, colon and backslash each turn into an underscore: a b:c\d becomes a_b_c_d.
    EXPECT_EQ(names[4].rfind("a_b_c_d-", 0), 0u);
    // A component of 300 characters is cut, as it would be too long for a file name on common file
    // systems.
    EXPECT_LT(names[5].size(), 80u);
    for (const std::string& n : names) EXPECT_EQ(n.find('/'), std::string::npos) << n;
}

}  // namespace

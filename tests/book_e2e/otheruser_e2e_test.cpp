// SPDX-License-Identifier: MIT
// On a machine shared with others: the reader runs as a second local user
// (nobody, through setpriv) while directories in the shared places it
// writes to were made or linked there by another. It goes elsewhere or
// refuses with the place and the reason, and never writes into the other
// user's directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/workplace.h"
#include "tests/harness/files.h"
#include "tests/harness/ptyprogram.h"
#include "tests/harness/samplebook.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t User = 65534, Other = 12345;

class OtherUser : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
        Scratch = MakeScratchDir("otheruser-e2e-");
        ASSERT_FALSE(Scratch.empty());
        fs::permissions(Scratch, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        Shared = Scratch / "shared";   // a 1777 directory, as /tmp is
        fs::create_directory(Shared);
        fs::permissions(Shared, fs::perms::all | fs::perms::sticky_bit);
        Theirs = Scratch / "theirs";   // the other user's, open to all
        OthersDir(Theirs);
        // The book, which the user cannot write: the work file goes elsewhere.
        Book = Scratch / "book";
        fs::create_directory(Book);
        CopyChapterFiles(SAMPLE_COMPRESSED_DIR, Book);
        fs::permissions(Book, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ec;
        if (!Scratch.empty()) fs::remove_all(Scratch, ec);
    }
    static void OthersDir(const fs::path& dir) {
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);
        ASSERT_EQ(chown(dir.c_str(), Other, Other), 0);
    }
    static void UsersDir(const fs::path& dir, fs::perms perms) {
        fs::create_directories(dir);
        fs::permissions(dir, perms);
        ASSERT_EQ(chown(dir.c_str(), User, User), 0);
    }
    // Runs program as the user in dir, with QUICK.
    void Start(TPtyProgram& t, const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env, const fs::path& dir) {
        std::vector<std::string> all = {"--reuid=" + std::to_string(User), "--regid=" + std::to_string(User),
                                        "--clear-groups", program};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("QUICK");
        ASSERT_TRUE(t.Start("/usr/bin/setpriv", all, env, dir.string())) << t.Error();
    }
    fs::path Scratch, Shared, Theirs, Book;
};

TEST_F(OtherUser, TheWorkFileGoesToAPlaceOfTheUsersOwnAndNeverIntoAnothers) {
    const fs::path base = Shared / ("quirestack-reader-" + std::to_string(User));
    const fs::path runtime = Scratch / "run", runBase = runtime / "quirestack-reader";
    const std::vector<std::string> tmp = {"TMPDIR=" + Shared.string()};
    const std::vector<std::string> both = {"XDG_RUNTIME_DIR=" + runtime.string(), "TMPDIR=" + Shared.string()};
    struct {
        const char* What;
        std::function<void()> Arrange;
        std::vector<std::string> Env;
        fs::path Place;   // the base that holds the work file, or empty for one elsewhere
    } cases[] = {
        {"the base made by another", [&] { OthersDir(base); }, tmp, {}},
        {"the base a link to another's", [&] { fs::create_directory_symlink(Theirs, base); }, tmp, {}},
        {"the user's own base open to all: made private and used", [&] { UsersDir(base, fs::perms::all); }, tmp, base},
        {"the book's subdirectory made by another in the user's base open to all",
         [&] {
             UsersDir(runBase, fs::perms::all);
             fs::create_directory_symlink(Theirs, runBase / dos::WorkPlaceName(Book.string()));
         },
         both, base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::error_code ec;
        fs::remove_all(base, ec);
        fs::remove_all(runtime, ec);
        UsersDir(runtime, fs::perms::owner_all);
        c.Arrange();
        TPtyProgram t(80, 25);
        Start(t, READER_COMPRESSED_PATH, {}, c.Env, Book);
        ASSERT_TRUE(t.WaitForText("THE GLIMWORT LEDGER", 10000)) << t.ScreenText();
        t.Send(Key::F(9));
        ASSERT_TRUE(t.WaitForText("CHAPTER ONE", 10000)) << t.ScreenText();
        EXPECT_FALSE(t.ScreenContains("Cannot open") || t.ScreenContains("No place")) << t.ScreenText();
        t.Send(Key::Alt('x'));
        EXPECT_TRUE(t.WaitExit(5000).Ok());
        EXPECT_TRUE(fs::is_empty(Theirs)) << "written into the other user's directory";
        for (const fs::path& own : {c.Place, fs::exists(runBase) ? runBase : fs::path()}) {
            if (own.empty()) continue;
            struct stat st {};
            ASSERT_EQ(lstat(own.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u) << own << " was left open to others";
        }
        if (!c.Place.empty()) {
            EXPECT_TRUE(fs::exists(c.Place / dos::WorkPlaceName(Book.string()) / "READER.WRK")) << c.Place;
        }
    }
}

// The cache of made books: one another user made or linked is refused
// with its name and the reason, and nothing is written anywhere.
TEST_F(OtherUser, ACacheRootNotTheUsersAloneIsRefusedWithItsReason) {
    const fs::path document = Scratch / "notes.txt";
    {
        std::ofstream out(document);
        for (int i = 0; i < 50; ++i) out << "A line of notes " << i << "\n";
    }
    fs::permissions(document, fs::perms::owner_all | fs::perms::others_read);
    const fs::path root = Shared / "quirestack-reader";
    struct {
        const char* What;
        std::function<void()> Arrange;
        std::string Message;   // "" when the book is made
    } cases[] = {
        {"made by another", [&] { OthersDir(root); }, root.string() + " belongs to another user"},
        {"a link to another's", [&] { fs::create_directory_symlink(Theirs, root); },
         root.string() + " is a symbolic link"},
        {"the user's own open to all: made private and used", [&] { UsersDir(root, fs::perms::all); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::error_code ec;
        fs::remove_all(root, ec);
        c.Arrange();
        TPtyProgram t(80, 25);
        Start(t, READER_PATH, {document.string()},
              {"XDG_CACHE_HOME=" + Shared.string(), "XDG_STATE_HOME=" + (Shared / "state").string()}, Scratch);
        if (c.Message.empty()) {
            ASSERT_TRUE(t.WaitForText("A line of notes", 10000)) << t.ScreenText();
            t.Send(Key::Alt('x'));
            EXPECT_TRUE(t.WaitExit(5000).Ok());
            EXPECT_EQ(fs::status(root).permissions(), fs::perms::owner_all);
        } else {
            const TPtyExit e = t.WaitExit(5000);
            EXPECT_TRUE(e.Exited && e.Code == 1) << e.Describe();
            EXPECT_EQ(t.Output(), "reader: cannot keep books in the cache: " + c.Message + "\r\n");
        }
        EXPECT_TRUE(fs::is_empty(Theirs)) << "written into the other user's directory";
    }
}

// The state directory that keeps a made book's place: one another user
// made or linked is refused with its reason when the place is saved.
TEST_F(OtherUser, AStateRootNotTheUsersAloneIsRefusedWithItsReason) {
    const fs::path document = Scratch / "notes.txt", cache = Scratch / "cache";
    WriteFile(document, "A line of notes\n");
    fs::permissions(document, fs::perms::owner_all | fs::perms::others_read);
    UsersDir(cache, fs::perms::owner_all);
    const fs::path root = Shared / "quirestack-reader";
    struct {
        const char* What;
        std::function<void()> Arrange;
        std::string Reason;
    } cases[] = {
        {"made by another", [&] { OthersDir(root); }, "belongs to another user"},
        {"a link to another's", [&] { fs::create_directory_symlink(Theirs, root); }, "is a symbolic link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::error_code ec;
        fs::remove_all(root, ec);
        c.Arrange();
        TPtyProgram t(80, 25);
        Start(t, READER_PATH, {document.string()},
              {"XDG_CACHE_HOME=" + cache.string(), "XDG_STATE_HOME=" + Shared.string()}, Scratch);
        ASSERT_TRUE(t.WaitForText("A line of notes", 10000)) << t.ScreenText();
        t.Send(Key::F(2));   // save the place
        ASSERT_TRUE(t.WaitForText("The bookmark could not be saved", 5000)) << t.ScreenText();
        // The box wraps its text: read without blanks, frames and scroll bars.
        const auto squeezed = [](const std::string& text) {
            std::string out;
            for (const char ch : text)
                if (ch > ' ' && ch < 0x7F) out += ch;
            return out;
        };
        EXPECT_NE(squeezed(t.ScreenText()).find(squeezed(root.string() + " " + c.Reason)), std::string::npos)
            << t.ScreenText();
        t.SendKey(TKey::Enter);
        t.WaitQuiet(100, 2000);
        EXPECT_TRUE(fs::is_empty(Theirs)) << "written into the other user's directory";
        kill(t.Pid(), SIGKILL);
        t.WaitExit(5000);
    }
}

}   // namespace

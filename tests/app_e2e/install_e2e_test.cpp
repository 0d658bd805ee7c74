// SPDX-License-Identifier: MIT
// The installed reader: `cmake --install` into a scratch prefix and the
// Debian package unpacked into a scratch root. Each puts the programs, the
// help file, the manual pages, the completions, the desktop file and the
// licence in their places, and a reader started from
// another directory finds its help there, as does a copy that bookmake puts
// into a book.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>
#include "tests/app_e2e/readerfixture.h"
#include "tests/harness/files.h"
#include "tests/harness/samplebook.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

class InstalledRun : public ReaderRun {
protected:
    void SetUp() override {
        ReaderRun::SetUp();
        Root = MakeScratchDir("install-e2e-");
        ASSERT_FALSE(Root.empty());
        fs::remove(Dir / "GLIMWORT.000");
        fs::remove(Dir / "GLIMWORT.001");
        CopyChapterFiles(SAMPLE_BOOK, Dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(Root, ec);
        ReaderRun::TearDown();
    }
    // Runs a shell command line with its output in Root/log; true on exit code 0.
    bool Shell(const std::string& command) {
        const int status = std::system((command + " >'" + (Root / "log").string() + "' 2>&1 </dev/null").c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::string Log() const { return ReadFile(Root / "log"); }
    // Every file the install puts in place, under prefix.
    void ExpectInstalled(const fs::path& prefix) {
        for (const char* program : {"reader", "bookmake", "bookpack", "bookpatch", "helpc"})
            EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / program)) << program;
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/quirestack-reader/READER.HLP"));
        // Every program has its page (a link to bookmake's for bookpack and
        // bookpatch) and its completion; the package's own files.
        for (const char* program : {"reader", "bookmake", "bookpack", "bookpatch", "helpc"}) {
            EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1" / (std::string(program) + ".1.gz"))) << program;
            EXPECT_TRUE(fs::is_regular_file(prefix / "share/bash-completion/completions" / program)) << program;
        }
        for (const char* file :
             {"share/applications/quirestack-reader.desktop", "share/icons/hicolor/scalable/apps/quirestack-reader.svg",
              "share/doc/quirestack-reader/copyright", "share/doc/quirestack-reader/changelog.gz"})
            EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
        EXPECT_FALSE(fs::exists(prefix / "bin/READER.HLP"));
    }
    // Starts program in workDir, past the notice to the window of firstChapter,
    // and opens help on it.
    void ExpectHelpOpens(const fs::path& program, const fs::path& workDir, const std::vector<std::string>& args,
                         const std::string& firstChapter) {
        TPtyProgram t(80, 25);
        ASSERT_TRUE(t.Start(program.string(), args, {"PATH=/nonexistent"}, workDir.string())) << t.Error();
        ASSERT_TRUE(t.WaitForText("CopyRight Notice", 10000)) << t.ScreenText();
        t.SendKey(TKey::Enter);
        ASSERT_TRUE(t.WaitForScreen(firstChapter, 5000)) << t.ScreenText();
        t.Send(Key::F(1));
        EXPECT_TRUE(t.WaitForScreen("Reading the book", 5000)) << program << ":\n" << t.ScreenText();
        EXPECT_FALSE(t.ScreenContains("Could not open help file.")) << t.ScreenText();
        t.SendKey(TKey::Esc);
        t.Send(Key::Alt('x'));
        EXPECT_TRUE(t.WaitExit(5000).Ok());
    }

    fs::path Root;
};

TEST_F(InstalledRun, InstalledReaderAndTheCopyBookmakeMakesFindTheirHelp) {
    const fs::path prefix = Root / "prefix";
    ASSERT_TRUE(Shell("'" CMAKE_COMMAND "' --install '" BUILD_DIR "' --prefix '" + prefix.string() + "'")) << Log();
    ExpectInstalled(prefix);
    ExpectHelpOpens(prefix / "bin/reader", Dir, {}, "GLIMWORT.000");

    const fs::path book = Root / "lamp";
    ASSERT_TRUE(Shell("'" + (prefix / "bin/bookmake").string() + "' --name LAMP -o '" + book.string() + "' '" +
                      LAMPLIGHTER_TEXT "'"))
        << Log();
    EXPECT_TRUE(fs::is_regular_file(book / "READER.HLP"));
    ExpectHelpOpens(book / "reader", Dir, {book.string()}, "LAMP.000");
}

TEST_F(InstalledRun, DebianPackageUnpackedIntoAScratchRoot) {
    if (!Shell("command -v dpkg-deb && command -v dpkg-shlibdeps"))
        GTEST_SKIP() << "no dpkg-deb and dpkg-shlibdeps (dpkg-dev)";
    const fs::path out = Root / "package";
    ASSERT_TRUE(
        Shell("'" CPACK_COMMAND "' -G DEB -B '" + out.string() + "' --config '" BUILD_DIR "/CPackConfig.cmake'"))
        << Log();
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << Log();
    ASSERT_TRUE(Shell("dpkg-deb -f '" + deb.string() + "' Depends")) << Log();
    const std::string depends = Log();
    EXPECT_NE(depends.find("libtinfo6"), std::string::npos) << depends;
    EXPECT_EQ(depends.find("libstorm"), std::string::npos) << depends;

    const fs::path root = Root / "root";
    ASSERT_TRUE(Shell("dpkg-deb -x '" + deb.string() + "' '" + root.string() + "'")) << Log();
    ExpectInstalled(root / "usr");
    ExpectHelpOpens(root / "usr/bin/reader", Dir, {}, "GLIMWORT.000");
}

// Without dpkg-shlibdeps (hidden in a mount namespace of the test's own)
// cpack says why and makes no package, where it used to make one that named
// no library.
TEST_F(InstalledRun, NoPackageWithoutDpkgShlibdeps) {
    if (!Shell("(command -v dpkg-shlibdeps && unshare -m true)")) GTEST_SKIP() << "no dpkg-shlibdeps or no unshare -m";
    const fs::path out = Root / "package";
    EXPECT_FALSE(
        Shell("unshare -m sh -c 'mount --bind /dev/null \"$(command -v dpkg-shlibdeps)\" && exec \"$0\" -G DEB "
              "-B \"$1\" --config \"$2\"' '" CPACK_COMMAND "' '" +
              out.string() + "' '" BUILD_DIR "/CPackConfig.cmake'"));
    EXPECT_NE(Log().find("dpkg-shlibdeps is missing"), std::string::npos) << Log();
    bool made = false;
    if (fs::exists(out))
        for (const auto& entry : fs::recursive_directory_iterator(out))
            made = made || entry.path().extension() == ".deb";
    EXPECT_FALSE(made);
}

}   // namespace

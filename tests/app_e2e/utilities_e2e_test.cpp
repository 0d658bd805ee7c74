// The utility commands in a real pseudo-terminal: the change of directory.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "tests/app_e2e/reader_fixture.h"

namespace {

class UtilitiesRun : public ReaderRun {
protected:
    void OpenChDir() {
        Term.Send(Key::F(7, kmCtrl));
        ASSERT_TRUE(Term.WaitForScreen("Directory tree", 5000)) << Term.ScreenText();
    }
};

TEST_F(UtilitiesRun, ChangeDirectoryThroughTheTreeThenNextChapterFindsItsFileThere) {
    std::filesystem::create_directory(Dir / "disk2");
    const auto book = Dir;
    Dir = book / "disk2";
    WriteChapter("GLIMWORT.002", {"Chapter two, on the second disk"});
    Dir = book;
    Start();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter one", 5000)) << Term.ScreenText();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Warning", 5000)) << "chapter 2 is not here yet\n" << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Warning"); }, 5000)) << Term.ScreenText();

    OpenChDir();
    EXPECT_TRUE(Term.ScreenContains("Change Directory"));
    EXPECT_TRUE(Term.ScreenContains(Dir.filename().string())) << Term.ScreenText();
    Term.SendKey(TKey::Tab);    // into the tree, on the book's directory
    Term.SendKey(TKey::Down);   // disk2
    ASSERT_TRUE(Term.WaitForScreen((Dir / "disk2").string(), 5000)) << Term.ScreenText();
    Term.Send(Key::Alt('k'));
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Change Directory"); }, 5000)) << Term.ScreenText();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter two, on the second disk", 5000)) << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

TEST_F(UtilitiesRun, ATypedDirectoryThatDoesNotExistIsRefused) {
    Start();
    OpenChDir();
    Term.SendText("no-such-directory");
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitForScreen("Invalid directory.", 5000)) << Term.ScreenText();
    Term.SendKey(TKey::Enter);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Invalid directory."); }, 5000));
    EXPECT_TRUE(Term.ScreenContains("Change Directory")) << "the dialog stays open\n" << Term.ScreenText();
    Term.SendKey(TKey::Esc);
    ASSERT_TRUE(Term.WaitFor([&] { return !Term.ScreenContains("Change Directory"); }, 5000)) << Term.ScreenText();
    Term.Send(Key::F(9));
    ASSERT_TRUE(Term.WaitForScreen("Chapter one", 5000)) << "still in the book's directory\n" << Term.ScreenText();
    Term.Send(Key::Alt('x'));
    EXPECT_TRUE(Term.WaitExit(5000).Ok());
}

}  // namespace

// SPDX-License-Identifier: MIT
// Chapter files that are not files: a FIFO with no writer and a link to an
// endless device are refused at once as files that cannot be opened.
#include <sys/stat.h>
#include <filesystem>
#include "tests/book_e2e/bookfixture.h"

namespace fs = std::filesystem;

namespace {

struct TNotAFile {
    const char* Name;
    void (*Make)(const fs::path& path);
};

const TNotAFile NotFiles[] = {
    {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
};

TEST_F(BookRun, ChapterThatIsNotAFileCannotBeOpened) {
    for (const TNotAFile& c : NotFiles) {
        SCOPED_TRACE(c.Name);
        fs::remove(Dir / "GLIMWORT.001");
        c.Make(Dir / "GLIMWORT.001");
        Start();
        Term().Send(Key::F(9));
        ASSERT_TRUE(Dismiss("Cannot open file GLIMWORT.001.")) << Term().ScreenText();
        EXPECT_TRUE(Term().ScreenContains("THE GLIMWORT LEDGER")) << Term().ScreenText();
        Quit();
    }
}

TEST_F(BookRun, ChapterZeroThatIsNotAFileCannotBeOpened) {
    for (const TNotAFile& c : NotFiles) {
        SCOPED_TRACE(c.Name);
        fs::remove(Dir / "GLIMWORT.000");
        c.Make(Dir / "GLIMWORT.000");
        Start({}, "Cannot open file GLIMWORT.000.");
        ASSERT_TRUE(Dismiss("Cannot open file GLIMWORT.000.")) << Term().ScreenText();
        // The reader goes on: the next chapter opens.
        ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER ONE")) << Term().ScreenText();
        Quit();
    }
}

}   // namespace

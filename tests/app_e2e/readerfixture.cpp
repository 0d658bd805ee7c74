// SPDX-License-Identifier: MIT
#include "tests/app_e2e/readerfixture.h"
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"
#include <cstdlib>

// Gives each test a two-chapter book in a scratch directory and brings the reader to a known
// screen in it. SetUp fills Dir, StartIn passes it as the working directory, and TearDown removes
// it, so Dir must name the book's root again whenever a test has pointed it elsewhere.
void ReaderRun::SetUp() {
    Dir = MakeScratchDir("reader-e2e-");
    ASSERT_FALSE(Dir.empty());
    WriteChapter("GLIMWORT.000", {"Title page of the test book", "second line"});
    WriteChapter("GLIMWORT.001", {"Chapter one", "of the test book"});
}

void ReaderRun::TearDown() {
    // With the error code overload a failed removal does not throw out of the teardown; the error
    // is dropped.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
}

void ReaderRun::WriteChapter(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    WriteFile(Dir / name, text);
}

void ReaderRun::StartIn(TPtyProgram& t, const std::vector<std::string>& args, bool pastNotice,
                        const std::vector<std::string>& env, const std::string& program) {
    ASSERT_TRUE(t.Start(program, args, env, Dir.string())) << t.Error();
    ASSERT_TRUE(t.WaitForText("CopyRight Notice", 10000)) << t.ScreenText();
    if (!pastNotice) return;
    t.SendKey(TKey::Enter);
    // Up and idle: the chapter window and the bars drawn, and the clock
    // shown by the first idle.
    ASSERT_TRUE(t.WaitFor(
        [&] {
            // Row 24 is the last of 25 rows, so pastNotice needs a terminal of that height.
            return !t.ScreenContains("CopyRight Notice") && t.ScreenContains("GLIMWORT.000") &&
                   t.Row(0).find("Utilities") != std::string::npos && t.Row(0).find(':') != std::string::npos &&
                   t.Row(24).find("Alt-X Exit") != std::string::npos;
        },
        5000))
        << t.ScreenText();
}

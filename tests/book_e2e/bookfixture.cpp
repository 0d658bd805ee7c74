// SPDX-License-Identifier: MIT
#include "tests/book_e2e/bookfixture.h"
#include "tests/harness/files.h"
#include "tests/harness/samplebook.h"
#include "tests/harness/scratchdir.h"

#include <stdlib.h>
#include <algorithm>

namespace fs = std::filesystem;

// Runs the reader in a pseudo-terminal on a private copy of the sample book. A test calls Start,
// then sends keys and reads the screen through the helpers, and ends the program with Quit; Start
// may follow again to see what a new run finds. Dir is both the program's working directory and
// what TearDown removes, so a test that points it elsewhere has to set it back.
void BookRun::SetUp() {
    Dir = MakeScratchDir("book-e2e-");
    ASSERT_FALSE(Dir.empty());
    CopyChapterFiles(SAMPLE_BOOK_DIR, Dir);
}

void BookRun::TearDown() {
    if (Term().Running()) Term().WaitExit(100);
    std::error_code ec;
    fs::remove_all(Dir, ec);
}

void BookRun::Start(const std::vector<std::string>& env, const std::string& expect) {
    // The old terminal is destroyed here, so a reference taken from Term() before a second Start
    // must not be used after it.
    if (Term().Pid() > 0) Pty = std::make_unique<TPtyProgram>(80, 25);
    ASSERT_TRUE(Term().Start(READER_PATH, {}, env, Dir.string())) << Term().Error();
    // A failed ASSERT leaves only Start, not the test that called it.
    ASSERT_TRUE(Term().WaitForText("CopyRight Notice", 15000)) << Term().ScreenText();
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Term().WaitForText(expect, 5000)) << Term().ScreenText();
    Term().WaitQuiet(100, 2000);
}

void BookRun::Quit() {
    Term().Send(Key::Alt('x'));
    TPtyExit e = Term().WaitExit(5000);
    EXPECT_TRUE(e.Ok()) << e.Describe();
}

std::vector<std::string> BookRun::Lines(const std::string& name) const {
    const std::string text = ReadFile(Dir / name);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last CR LF is left out: "a\r\nb" gives only "a".
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

void BookRun::WriteNumbered(const std::string& name, int count) const {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        char buf[32];
        // Four digits keep the lines equally long up to 9999, so none is the beginning of another.
        snprintf(buf, sizeof buf, "line %04d\r\n", i);
        text += buf;
    }
    WriteFile(Dir / name, text);
}

bool BookRun::SendAndWait(const std::string& keys, const std::string& text, int ms) {
    Term().Send(keys);
    bool ok = Term().WaitForText(text, ms);
    Term().WaitQuiet(50, 2000);
    return ok;
}

std::string BookRun::TextRow(int y) const {
    std::string row;
    // An empty cell counts as a blank, or the text after it would move left.
    for (int x = 1; x < 79; ++x) row += Term().Cell(x, y).Text.empty() ? " " : Term().Cell(x, y).Text;
    return row;
}

void BookRun::Select(const std::string& number) {
    ASSERT_TRUE(SendAndWait(Key::F(7), "Select Chapter")) << Term().ScreenText();
    // Clears up to three characters from the field before the number is typed.
    Term().SendKey(TKey::Backspace);
    Term().SendKey(TKey::Backspace);
    Term().SendKey(TKey::Backspace);
    Term().Send(number);
    Term().SendKey(TKey::Enter);
    Term().WaitFor([&] { return !Term().ScreenContains("Select Chapter"); }, 5000);
    Term().WaitQuiet(50, 2000);
}

bool BookRun::Dismiss(const std::string& text) {
    if (!Term().WaitForText(text, 5000)) return false;
    Term().SendKey(TKey::Enter);
    Term().WaitFor([&] { return !Term().ScreenContains(text); }, 5000);
    Term().WaitQuiet(50, 2000);
    return true;
}

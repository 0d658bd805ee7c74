// SPDX-License-Identifier: MIT
// A headless application in a fresh temporary directory that is also the
// current one, with the book's globals as start-up leaves them; the
// globals and the current directory are put back after the test whatever
// its outcome (Saved: a fixture of its own may keep more there). The driver
// keeps a picture of the screen each time the program waits for scripted
// input, so a message box's text can be read after it has gone.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "platform/tv/application.h"
#include "platform/tv/system/headless.h"
#include "tests/book/bookstate.h"

class TWindow;

class TSnapshotDriver : public THeadlessDriver {
public:
    using THeadlessDriver::THeadlessDriver;
    bool WaitInput(TRawInput& input, int timeoutMs) override;
    std::vector<std::string> Shots;   // whole screens, rows joined by '\n'
};

class BookTest : public ::testing::Test {
protected:
    BookTest() { KeepBookState(Saved); }
    void SetUp() override;
    void TearDown() override;

    // Files in Dir: raw bytes, or numbered lines "line 0001" with CR LF.
    void Write(const std::string& name, const std::string& bytes) const;
    void WriteNumbered(const std::string& name, int count) const;
    // Chapters 0..last as small files whose first line names them.
    void WriteBook(int last) const;

    // The desktop's chapter windows, front to back, by title.
    std::vector<std::string> Titles() const;
    // Destroys every window on the desktop; ChapterWindow becomes null.
    void CloseWindows();
    // True when some screen the program waited on showed text (one row).
    bool Showed(const std::string& text) const;
    // The text of the box whose first line begins with first, in the latest
    // screen that showed it, with every blank left out (the box wraps its
    // lines at blanks, or anywhere in a long path). "" when none showed it.
    std::string BoxText(const std::string& first) const;
    // Keys the next modal loops will read; text is typed as characters.
    void Type(const std::string& text);
    void Key(uint16_t code) { Driver.PushKey(code); }
    // The first screen the program waited on, rows top to bottom and columns
    // left to right, as UTF-8 text with each row ended by '\n': a picture
    // of a dialog as it stood.
    std::string FirstShotRows(int top, int bottom, int left, int right) const;
    // Row y of the screen, columns x to x + n - 1.
    std::string ScreenAt(int x, int y, int n) const;

    TSavedState Saved;   // first made, last gone
    TSnapshotDriver Driver;
    std::unique_ptr<TApplication> App;
    std::filesystem::path Dir;
};

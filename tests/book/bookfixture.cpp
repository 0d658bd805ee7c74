// SPDX-License-Identifier: MIT
#include "tests/book/bookfixture.h"

#include <stdlib.h>
#include <sstream>
#include "book/patchblock.h"
#include "book/bookglobals.h"
#include "book/chapterwindow.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "platform/tv/desktop.h"
#include "platform/tv/system/memory.h"
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

// Gives book tests a scratch directory, a headless application and ways to read what was drawn.
// Tests queue keys first and then call the program, whose modal loops read them through WaitInput.
// While keys are still pending, WaitInput stores the whole screen, once if it has not changed
// since the last picture, before it passes the wait on. Showed, BoxText and FirstShotRows search
// those stored pictures, while ScreenAt reads the screen as it is now.
bool TSnapshotDriver::WaitInput(TRawInput& input, int timeoutMs) {
    if (Pending() > 0) {
        std::string screen;
        for (int y = 0; y < Height; ++y) screen += ScreenRow(y) + '\n';
        if (Shots.empty() || Shots.back() != screen) Shots.push_back(screen);
    }
    return THeadlessDriver::WaitInput(input, timeoutMs);
}

void BookTest::SetUp() {
    Dir = MakeScratchDir("book-test-");
    ASSERT_FALSE(Dir.empty());
    ASSERT_EQ(dos::ChDir(Dir.string()), 0);
    SetHeapLimit(0);
    // The driver is installed before the application is made, and TearDown undoes the two in the
    // opposite order, so the application never outlives its driver.
    SetDriver(&Driver);
    App = std::make_unique<TApplication>();
    BookState.CurrentChapter = 0;
    BookState.PreviousChapter = 0;
    BookState.ChapterInput = "1";
    BookState.ChapterFileName = "";
    BookState.BookFileName = "";
    // A full path, so that a later change of directory to a book elsewhere does not move the
    // bookmark file.
    BookState.BookmarkFileName = (Dir / "GLIMWORT.BMK").string();
    ChapterWindow = nullptr;
    BookState.BookmarkRecord = {};
    RestoreScrollPending = 0;
}

void BookTest::TearDown() {
    App.reset();
    ChapterWindow = nullptr;
    SetDriver(nullptr);
    SetHeapLimit(0);
    // With an error_code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(Dir, ec);
}

void BookTest::Write(const std::string& name, const std::string& bytes) const { WriteFile(Dir / name, bytes); }

void BookTest::WriteNumbered(const std::string& name, int count) const {
    std::string text;
    char buf[32];
    for (int i = 1; i <= count; ++i) {
        snprintf(buf, sizeof buf, "line %04d\r\n", i);
        text += buf;
    }
    Write(name, text);
}

void BookTest::WriteBook(int last) const {
    for (int i = 0; i <= last; ++i) {
        char name[16];
        // The remainder keeps the number at three digits, so the name takes 13 of the 16 bytes
        // with its end; chapter 1000 would overwrite GLIMWORT.000.
        snprintf(name, sizeof name, "GLIMWORT.%03d", i % 1000);
        Write(name, "This is chapter " + std::to_string(i) + "\r\n");
    }
}

std::vector<std::string> BookTest::Titles() const {
    std::vector<std::string> titles;
    DeskTop->ForEach([&](TView* v) {
        if (auto* w = dynamic_cast<TWindow*>(v)) titles.push_back(w->Title);
    });
    return titles;
}

void BookTest::CloseWindows() {
    // The windows are collected first, because deleting one inside ForEach would change the list
    // being walked.
    std::vector<TWindow*> windows;
    DeskTop->ForEach([&](TView* v) {
        if (auto* w = dynamic_cast<TWindow*>(v)) windows.push_back(w);
    });
    for (TWindow* w : windows) delete w;
    ChapterWindow = nullptr;
}

bool BookTest::Showed(const std::string& text) const {
    // Each row is searched by itself, so a message wrapped over two rows has to be looked for in
    // pieces.
    for (const std::string& shot : Driver.Shots)
        for (std::size_t start = 0, end; (end = shot.find('\n', start)) != std::string::npos; start = end + 1)
            if (shot.substr(start, end - start).find(text) != std::string::npos) return true;
    return false;
}

std::string BookTest::BoxText(const std::string& first) const {
    for (auto shot = Driver.Shots.rbegin(); shot != Driver.Shots.rend(); ++shot) {
        std::vector<std::string> rows;
        for (std::size_t start = 0, end; (end = shot->find('\n', start)) != std::string::npos; start = end + 1)
            rows.push_back(shot->substr(start, end - start));
        for (std::size_t y = 0; y < rows.size(); ++y) {
            const std::size_t x = rows[y].find(first);
            if (x == std::string::npos) continue;
            std::string text;
            // Reads down from column x until a row is blank there. With x at 10 and the frame at
            // 50, 40 columns are taken from that row.
            for (std::size_t r = y; r < rows.size(); ++r) {
                const std::size_t edge = rows[r].find('\xBA', x);   // the box's right frame
                std::string part = rows[r].substr(x, edge == std::string::npos ? std::string::npos : edge - x);
                std::erase(part, ' ');
                if (part.empty()) break;
                text += part;
            }
            return text;
        }
    }
    return "";
}

void BookTest::Type(const std::string& text) {
    // The cast keeps characters above 127 from turning into negative key codes.
    for (char c : text) Driver.PushKey(static_cast<uint8_t>(c));
}

std::string BookTest::FirstShotRows(int top, int bottom, int left, int right) const {
    std::string rows;
    if (Driver.Shots.empty()) return rows;
    std::istringstream shot(Driver.Shots.front());
    std::string line;
    for (int y = 0; std::getline(shot, line); ++y) {
        if (y < top || y > bottom) continue;
        for (int x = left; x <= right && x < static_cast<int>(line.size()); ++x)
            AppendUtf8(rows, Cp437ToUnicode(static_cast<uint8_t>(line[x])));
        rows += '\n';
    }
    return rows;
}

std::string BookTest::ScreenAt(int x, int y, int n) const { return ScreenText(x, y, n); }

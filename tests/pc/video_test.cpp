// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/video.h"

namespace {

// Checks the text screen: its cells, the cursor, and the hook through which a flush reaches a
// driver. Tests write through CellAt or WriteDirect and read back through VideoMemory, CellAt or
// Row, which joins one line's characters into a string. The screen and the hook are shared by all
// tests, so those that look at cells set a size first, and those that set a hook clear it at the
// end.
std::string Row(int y) {
    std::string s;
    for (int x = 0; x < pc::ScreenWidth(); ++x) s += static_cast<char>(pc::CellAt(x, y).Char);
    return s;
}

TEST(VideoMemory, ResizeClearsToGreyBlanksAndHomesTheCursor) {
    pc::SetScreenSize(3, 2);
    // A stray character, a colour and a moved cursor give the resize something to clear.
    pc::CellAt(1, 1) = TScreenCell{'x', 0x1E};
    pc::GotoXY(2, 1);
    pc::SetScreenSize(5, 3);
    ASSERT_EQ(pc::ScreenWidth(), 5);
    ASSERT_EQ(pc::ScreenHeight(), 3);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(pc::VideoMemory()[i].Char, ' ');
        EXPECT_EQ(pc::VideoMemory()[i].Attr, 0x07);
    }
    EXPECT_EQ(pc::WhereX(), 0);
    EXPECT_EQ(pc::WhereY(), 0);
    pc::SetScreenSize(0, -4);   // a terminal that reports nothing still has a cell
    EXPECT_EQ(pc::ScreenWidth(), 1);
    EXPECT_EQ(pc::ScreenHeight(), 1);
}

TEST(VideoMemory, DirectWritesWrapAndStopAfterTheLastCell) {
    pc::SetScreenSize(4, 2);
    pc::SetTextAttr(0x1E);
    pc::GotoXY(2, 0);
    // From column 2 of a 4 by 2 screen six cells remain: ab ends row 0, cdef fills row 1, and ghij
    // is dropped. The cursor then rests at (0, 2), one row below the screen, which is why the next
    // write has no effect.
    pc::WriteDirect("abcdefghij", 10);
    EXPECT_EQ(Row(0), "  ab");
    EXPECT_EQ(Row(1), "cdef");
    EXPECT_EQ(pc::CellAt(0, 1).Attr, 0x1E);
    EXPECT_EQ(pc::CellAt(0, 0).Attr, 0x07);
    EXPECT_EQ(pc::WhereX(), 0);
    EXPECT_EQ(pc::WhereY(), 2);
    pc::WriteDirect("zz", 2);   // dropped, never scrolled
    EXPECT_EQ(Row(0), "  ab");
    EXPECT_EQ(Row(1), "cdef");
    pc::GotoXY(3, 1);
    // Where char is signed this byte is negative, so the check fails unless the cell stores it
    // unsigned.
    pc::WriteDirect("\xDB", 1);
    EXPECT_EQ(pc::CellAt(3, 1).Char, 0xDB);
}

TEST(VideoMemory, CursorAndCellsOutsideTheScreenAreHarmless) {
    pc::SetScreenSize(4, 2);
    // Each coordinate is clamped by itself: 10 becomes the last column, 3, and -3 becomes row 0.
    pc::GotoXY(10, -3);
    EXPECT_EQ(pc::WhereX(), 3);
    EXPECT_EQ(pc::WhereY(), 0);
    // Every outside position must read blank although the pass before wrote an exclamation mark
    // through the reference it got.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 2}, {0, -1}}) {
        TScreenCell& cell = pc::CellAt(x, y);
        EXPECT_EQ(cell.Char, ' ');
        cell = TScreenCell{'!', 0x4F};
    }
    for (int i = 0; i < 8; ++i) EXPECT_NE(pc::VideoMemory()[i].Char, '!');
    EXPECT_EQ(pc::CellAt(9, 9).Char, ' ');   // the scratch cell forgets stray writes
}

TEST(VideoMemory, ClearScreenFillsWithTheAttributeAndHomes) {
    pc::SetScreenSize(3, 2);
    pc::GotoXY(2, 1);
    pc::ClearScreen(0x70);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pc::VideoMemory()[i].Attr, 0x70);
    EXPECT_EQ(pc::WhereX(), 0);
    EXPECT_EQ(pc::WhereY(), 0);
}

int Flushes = 0;

TEST(VideoMemory, FlushGoesThroughTheRegisteredHook) {
    pc::SetFlushHook(nullptr);
    pc::FlushScreen();   // no driver: nothing to do
    Flushes = 0;
    pc::SetFlushHook([] { ++Flushes; });
    pc::FlushScreen();
    EXPECT_EQ(Flushes, 1);
    pc::SetFlushHook(nullptr);
}

// A flush put off comes when it is due, once; any flush before drops it.
TEST(VideoMemory, FlushPutOffComesOnlyWhenDue) {
    Flushes = 0;
    pc::SetFlushHook([] { ++Flushes; });
    pc::FlushScreenAfter(60000);
    pc::FlushScreenIfDue();
    EXPECT_EQ(Flushes, 0) << "not yet due";
    // The new delay replaces the long one still pending, so the two calls after it make a single
    // flush.
    pc::FlushScreenAfter(0);
    pc::FlushScreenIfDue();
    pc::FlushScreenIfDue();
    EXPECT_EQ(Flushes, 1) << "due: made once";
    pc::FlushScreenAfter(0);
    pc::FlushScreen();
    pc::FlushScreenIfDue();
    EXPECT_EQ(Flushes, 2) << "a flush before drops the one put off";
    pc::FlushScreenAfter(0);
    // Dropping a flush that is already due makes none, so the count stays at 2.
    pc::DropPendingFlush();
    pc::FlushScreenIfDue();
    EXPECT_EQ(Flushes, 2);
    pc::SetFlushHook(nullptr);
}

}   // namespace

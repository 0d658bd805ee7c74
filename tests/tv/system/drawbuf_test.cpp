/*
 * Checks how text and attributes are laid into a line of screen cells and that writes stop at the
 * buffer's ends. A cell keeps its character in the low byte and its attribute in the high byte,
 * and a zero for either leaves that half as it was.
 */
#include <gtest/gtest.h>

#include "platform/tv/system/drawbuf.h"

namespace {

std::string Chars(const TDrawBuffer& b, int from, int n) {
    std::string s;
    for (int i = from; i < from + n; ++i) s += static_cast<char>(b.Data[i] & 0xFF);
    return s;
}

TEST(DrawBuffer, MovesCharactersAndAttributes) {
    TDrawBuffer b;
    b.MoveChar(0, '-', 0x17, 6);
    b.MoveStr(1, "ab", 0);          // characters only
    b.MoveChar(4, 0, 0x4F, 2);      // attribute only
    b.PutChar(5, '!');
    EXPECT_EQ(Chars(b, 0, 6), "-ab--!");
    EXPECT_EQ(b.Data[1] >> 8, 0x17);
    EXPECT_EQ(b.Data[4], 0x4F2D);
    // The low byte 0x20 colours the text first; each tilde switches to the other byte and takes no
    // cell.
    b.MoveCStr(0, "O~K~ x", 0x2E20);
    EXPECT_EQ(Chars(b, 0, 4), "OK x");
    EXPECT_EQ(b.Data[0] >> 8, 0x20);
    EXPECT_EQ(b.Data[1] >> 8, 0x2E);
    EXPECT_EQ(b.Data[2] >> 8, 0x20);
    EXPECT_EQ(CStrLen("~F1~ Help"), 7);
    const char raw[] = "xyz";
    b.MoveBuf(2, raw, 0x70, 3);
    EXPECT_EQ(Chars(b, 2, 3), "xyz");
    EXPECT_EQ(b.Data[4] >> 8, 0x70);
}

TEST(DrawBuffer, NothingIsWrittenOutsideTheBuffer) {
    TDrawBuffer b;
    b.MoveChar(maxViewWidth - 2, '#', 0x07, 100);
    b.MoveStr(maxViewWidth - 1, "long text", 0x07);
    b.MoveCStr(maxViewWidth - 1, "~ab~cd", 0x0107);
    // A negative start writes nothing at all: clipping would have put '#' in cells 0 to 4.
    b.MoveChar(-5, '#', 0x07, 10);
    b.MoveChar(3, '#', 0x07, -1);
    b.PutChar(maxViewWidth, '#');
    b.PutAttribute(-1, 0x70);
    EXPECT_EQ(Chars(b, maxViewWidth - 2, 2), "#a");
    EXPECT_EQ(Chars(b, 0, 4), "    ");
}

}  // namespace

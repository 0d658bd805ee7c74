// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/tv/system/drawbuf.h"

namespace {

// Checks where draw-buffer writes land. Each test writes to fresh TDrawBuffers with the Move and
// Put calls, then reads Data back to compare text and attributes. Chars reads the bare Char bytes,
// enough for ASCII, while Cells also shows UTF-8 text and second halves, which the wide-character
// tests need. Writes to one buffer build on each other, so their order matters.
std::string Chars(const TDrawBuffer& b, int from, int n) {
    std::string s;
    for (int i = from; i < from + n; ++i) s += static_cast<char>(b.Data[i].Char);
    return s;
}

TEST(DrawBuffer, MovesCharactersAndAttributes) {
    TDrawBuffer b;
    b.MoveChar(0, '-', 0x17, 6);
    b.MoveStr(1, "ab", 0);   // characters only
    // Character 0 keeps what is there: cell 4 stays '-' and only its attribute turns to 0x4F.
    b.MoveChar(4, 0, 0x4F, 2);   // attribute only
    b.PutChar(5, '!');
    EXPECT_EQ(Chars(b, 0, 6), "-ab--!");
    EXPECT_EQ(b.Data[1].Attr, 0x17);
    EXPECT_EQ(b.Data[4].Attr, 0x4F);
    EXPECT_EQ(b.Data[4].Char, '-');
    // The low byte colours plain text and the high byte what stands between tildes, which take no
    // cell: O gets 0x20, K 0x2E and the blank 0x20 again.
    b.MoveCStr(0, "O~K~ x", 0x2E20);
    EXPECT_EQ(Chars(b, 0, 4), "OK x");
    EXPECT_EQ(b.Data[0].Attr, 0x20);
    EXPECT_EQ(b.Data[1].Attr, 0x2E);
    EXPECT_EQ(b.Data[2].Attr, 0x20);
    EXPECT_EQ(CStrLen("~F1~ Help"), 7);
    const char raw[] = "xyz";
    b.MoveBuf(2, raw, 0x70, 3);
    EXPECT_EQ(Chars(b, 2, 3), "xyz");
    EXPECT_EQ(b.Data[4].Attr, 0x70);
}

TEST(DrawBuffer, NothingIsWrittenOutsideTheBuffer) {
    TDrawBuffer b;
    b.MoveChar(maxViewWidth - 2, '#', 0x07, 100);
    b.MoveStr(maxViewWidth - 1, "long text", 0x07);
    // The last column has held '#' and then 'l' by now; only 'a' still fits there, hence the "#a"
    // expected below.
    b.MoveCStr(maxViewWidth - 1, "~ab~cd", 0x0107);
    // A negative start drops the whole write: clipping it would put '#' in cells 0 to 4, and the
    // blanks expected below rule that out.
    b.MoveChar(-5, '#', 0x07, 10);
    b.MoveChar(3, '#', 0x07, -1);
    b.PutChar(maxViewWidth, '#');
    b.PutAttribute(-1, 0x70);
    EXPECT_EQ(Chars(b, maxViewWidth - 2, 2), "#a");
    EXPECT_EQ(Chars(b, 0, 4), "    ");
}

// What each cell of a buffer holds: its UTF-8 text, or its code page 437
// byte as "<hex>", "|" before a double-width character's second cell.
std::string Cells(const TDrawBuffer& b, int from, int n) {
    std::string s;
    for (int i = from; i < from + n; ++i) {
        const TScreenCell& c = b.Data[i];
        // Tested first, so a second half shows as a bar whatever its Char holds. Bytes outside
        // printable ASCII come out in decimal, ñ as <164>.
        if (c.Wide == cwTrail) s += "|";
        else if (c.IsText()) s += c.TextBytes();
        else if (c.Char >= 0x20 && c.Char < 0x7F) s += static_cast<char>(c.Char);
        else s += "<" + std::to_string(c.Char) + ">";
    }
    return s;
}

TEST(DrawBuffer, Utf8TextFillsCellsByColumns) {
    const struct {
        const char* Name;
        std::string Text;
        int Skip, Limit;
        const char* Cells;
        int Written;
    } cases[] = {
        {"code page 437 letters stay bytes", "añé", 0, 9, "a<164><130>", 3},
        {"others are text", "Слово", 0, 9, "Слово", 5},
        {"double width: a cell and its second", "a中b", 0, 9, "a中|b", 4},
        {"combining marks stay with their letter", "e\u0301\u0323x", 0, 9, "e\u0301\u0323x", 2},
        {"a mark without a letter gets a blank", "\u0301", 0, 9, " \u0301", 1},
        {"more marks than a cell holds are left off", "a\u0301\u0302\u0303\u0304\u0305b", 0, 9,
         "a\u0301\u0302\u0303\u0304b", 2},
        {"C0 and DEL as their glyphs", "\x01\x1b\x7f", 0, 9, "<1><27><127>", 3},
        {"C1 and invalid bytes as U+FFFD", "\xc2\x85\xff\xc0\xaf\xed\xa0\x80", 0, 9,
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 7},   // one for each byte of a bad form
        {"cut at the right edge: a blank", "ab中", 0, 3, "ab ", 3},
        {"cut at the left edge: a blank", "中文x", 1, 9, " 文|x", 4},
        {"skipped whole", "中文x", 2, 9, "文|x", 3},
    };
    for (const auto& c : cases) {
        TDrawBuffer b;
        EXPECT_EQ(b.MoveUtf8(1, c.Text, 0x1E, c.Skip, c.Limit), c.Written) << c.Name;
        EXPECT_EQ(Cells(b, 1, c.Written), c.Cells) << c.Name;
        EXPECT_EQ(Cells(b, 1 + c.Written, 1), " ") << c.Name << ": written past the end";
        // The text starts in cell 1, so index Written is its last cell: three columns fill cells 1
        // to 3.
        EXPECT_EQ(b.Data[c.Written].Attr, 0x1E) << c.Name;
    }
}

TEST(DrawBuffer, MarkedStringsAreUtf8AndOverwritingHalfACharacterLeavesNoHalf) {
    TDrawBuffer b;
    b.MoveStr(0, Utf8Str("日本語"), 0x07);
    EXPECT_EQ(Cells(b, 0, 6), "日|本|語|");
    EXPECT_EQ(StrColumns(Utf8Str("日本語")), 6);
    EXPECT_EQ(StrColumns("\x82t\x82"), 3);   // code page 437: a byte a column
    // 本 fills cells 2 and 3, so overwriting cell 3 must also blank cell 2.
    b.PutChar(3, 'x');   // the second half of 本
    EXPECT_EQ(Cells(b, 0, 6), "日| x語|");
    b.MoveChar(4, '-', 0, 1);   // the first half of 語
    EXPECT_EQ(Cells(b, 0, 6), "日| x- ");
    b.MoveCStr(0, Utf8Str("~Ж~ё"), 0x7F70);
    EXPECT_EQ(Cells(b, 0, 2), "Жё");
    EXPECT_EQ(b.Data[0].Attr, 0x7F);
    EXPECT_EQ(b.Data[1].Attr, 0x70);
    EXPECT_EQ(CStrLen(Utf8Str("~Ж~ё")), 2);
}

}   // namespace

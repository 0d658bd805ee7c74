// SPDX-License-Identifier: MIT
// A UTF-8 chapter (the byte-order mark, CR LF lines) of Russian, Greek,
// Polish, German, French, Chinese and Japanese in the real reader: every
// character in its own columns (CJK two cells), the frame and the scroll
// bar where they belong at 80 and 60 columns, after PgDn, Right and a
// resize; and under LANG=C only ASCII, with every column still in place.
#include <string>
#include <vector>
#include <fstream>
#include "platform/text/unicode.h"
#include "tests/book_e2e/bookfixture.h"

namespace {

// The columns the terminal gives the characters of these texts: two for
// CJK and fullwidth forms, none for a combining accent, else one.
int Width(char32_t c) {
    if (c >= 0x0300 && c <= 0x036F) return 0;
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFF60)) return 2;
    return 1;
}

// What cells 1.. of a text row show for line from column skip on, width
// columns: each cell's text, "" for a double-width character's second
// cell, a blank for half of one cut by either side.
std::vector<std::string> Expected(const std::string& line, int skip, int width) {
    std::vector<std::string> cells;
    int col = 0;
    for (char32_t c : utext::ToUtf32(line)) {
        const int w = Width(c);
        if (w == 0) {
            if (col > skip) cells.back() += utext::ToUtf8(std::u32string(1, c));
            continue;
        }
        const int from = col;
        col += w;
        if (col <= skip) continue;
        if (from < skip || static_cast<int>(cells.size()) + w > width) {
            cells.push_back(" ");
        } else {
            cells.push_back(utext::ToUtf8(std::u32string(1, c)));
            if (w == 2) cells.push_back("");
        }
        if (static_cast<int>(cells.size()) >= width) break;
    }
    cells.resize(width, " ");
    return cells;
}

const std::vector<std::string> Texts = {
    "Русский: Съешь же ещё этих мягких французских булок.",
    "Ελληνικά: Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.",
    "Polski: Zażółć gęślą jaźń.",
    "Deutsch: Falsches Üben von Xylophonmusik quält jeden größeren Zwerg.",
    "Français: Voix ambiguë d'un cœur qui au zéphyr pre\u0301fère les jattes de kiwis.",
    "中文：我能吞下玻璃而不伤身体。",
    "日本語：いろはにほへと　ちりぬるを",
    // 16 + 56 + 6: 78 columns.
    "Длинная строка: 字字字字字字字字字字字字字字字字字字字字字字字字字字字字 КОНЕЦ",
};

class Utf8Chapter : public BookRun {
protected:
    void SetUp() override {
        BookRun::SetUp();
        std::ofstream out(Dir / "GLIMWORT.001", std::ios::binary);
        out << utext::ByteOrderMark;
        for (const std::string& t : Texts) out << t << "\r\n";
        for (int i = 1; i <= 150; ++i) out << "строка " << 1000 + i << " 中文 ёж\r\n";
    }
    void Open(const std::vector<std::string>& env = {}) {
        Start(env);
        ASSERT_TRUE(SendAndWait(Key::F(9), env.empty() ? "Русский" : "Polski")) << Term().ScreenText();
        Term().WaitQuiet(100, 2000);
    }
    // The cells of text row y, columns 1 to width.
    std::vector<std::string> Shown(int y, int width) const {
        std::vector<std::string> cells;
        for (int x = 1; x <= width; ++x) cells.push_back(Term().Cell(x, y).Text);
        return cells;
    }
    // Every text row shows its line from column skip, between the frame's
    // left side and the scroll bar in the last column.
    ::testing::AssertionResult ShowsLines(int first, int skip, int cols) {
        std::vector<std::string> lines = Texts;
        for (int i = 1; i <= 150; ++i) lines.push_back("строка " + std::to_string(1000 + i) + " 中文 ёж");
        for (int y = 0; y < TextRows; ++y) {
            const int row = TopRow + y;
            const std::vector<std::string> want = Expected(lines[first + y], skip, cols - 2);
            if (Shown(row, cols - 2) != want)
                return ::testing::AssertionFailure() << "row " << row << " shows\n" << Term().Row(row);
            if (Term().Cell(0, row).Char != U'\u2551')
                return ::testing::AssertionFailure() << "no frame at the left of row " << row;
            const char32_t bar = Term().Cell(cols - 1, row).Char;
            if (bar != U'\u25B2' && bar != U'\u25BC' && bar != U'\u2592' && bar != U'\u25A0')
                return ::testing::AssertionFailure() << "no scroll bar at the right of row " << row;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Utf8Chapter, EveryScriptInItsColumnsAfterPageMovesSidewaysAndAResize) {
    Open();
    EXPECT_TRUE(ShowsLines(0, 0, 80)) << Term().ScreenText();
    Term().SendKey(TKey::PgDn);
    EXPECT_TRUE(Term().WaitFor([&] { return ShowsLines(TextRows - 1, 0, 80); }, 3000)) << Term().ScreenText();
    Term().SendKey(TKey::Right);   // no line is wider than the window
    Term().WaitQuiet(100, 2000);
    EXPECT_TRUE(ShowsLines(TextRows - 1, 0, 80)) << Term().ScreenText();
    Term().SendKey(TKey::Home);
    Term().Resize(60, 25);
    ASSERT_TRUE(Term().WaitFor([&] { return ShowsLines(0, 0, 60); }, 3000)) << Term().ScreenText();
    // 17 columns to the right cuts a CJK character of the long line in half.
    for (int i = 0; i < 17; ++i) Term().SendKey(TKey::Right);
    EXPECT_TRUE(Term().WaitFor([&] { return ShowsLines(0, 17, 60); }, 3000)) << Term().ScreenText();
    for (int i = 0; i < 10; ++i) Term().SendKey(TKey::Right);
    EXPECT_TRUE(Term().WaitFor([&] { return ShowsLines(0, 20, 60); }, 3000)) << Term().ScreenText();
    EXPECT_NE(Term().Row(TopRow + 7).find("КОНЕЦ"), std::string::npos) << "the end of the 78-column line";
    for (int i = 0; i < 30; ++i) Term().SendKey(TKey::Left);
    EXPECT_TRUE(Term().WaitFor([&] { return ShowsLines(0, 0, 60); }, 3000)) << Term().ScreenText();
    Quit();
}

// Typed text in any script reaches an input line as its characters and
// is edited by them.
TEST_F(Utf8Chapter, TheFindLineTakesWhatIsTypedInAnyScript) {
    Open();
    ASSERT_TRUE(SendAndWait("/", "Text to find")) << Term().ScreenText();
    Term().SendText("œufs Слово 中文");
    ASSERT_TRUE(Term().WaitForScreen("œufs Слово 中文", 3000)) << Term().ScreenText();
    Term().SendKey(TKey::Backspace);
    Term().SendKey(TKey::Backspace);
    Term().SendKey(TKey::Left);
    Term().SendKey(TKey::Backspace);   // the "о" before the cursor
    ASSERT_TRUE(Term().WaitForScreen("œufs Слов  ", 3000)) << Term().ScreenText();
    Term().SendKey(TKey::Esc);
    Quit();
}

TEST_F(Utf8Chapter, WithoutUtf8OnlyAsciiInTheSameColumns) {
    Open({"LANG=C", "LC_ALL=C"});
    const std::string polish = TextRow(TopRow + 2).substr(0, 27);
    EXPECT_EQ(polish, "Polski: Zazo?c gesla jazn. ") << "letters without their marks, ? for the rest";
    // A CJK character is "?" and a blank; the fullwidth colon its ASCII form.
    EXPECT_EQ(TextRow(TopRow + 5).substr(0, 32), "? ? : ? ? ? ? ? ? ? ? ? ? ? ?   ");
    EXPECT_EQ(TextRow(TopRow).substr(0, 9), "???????: ");
    // The long line keeps its 78 columns: its last five are the end word's.
    EXPECT_EQ(TextRow(TopRow + 7).substr(72, 6), " ?????");
    for (int y = TopRow; y < TopRow + TextRows; ++y) EXPECT_EQ(Term().Cell(79, y).Width, 1);
    Quit();
    std::size_t high = 0;
    for (unsigned char b : Term().Output()) high += b >= 0x80;
    EXPECT_EQ(high, 0u);
}

}   // namespace

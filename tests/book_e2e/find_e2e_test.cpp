// Find in a chapter as a reader types it: "/", a word, Enter; n and N.
#include <fstream>
#include "tests/book_e2e/book_fixture.h"

namespace {

class FindRun : public BookRun {
protected:
    void SetUp() override {
        BookRun::SetUp();
        std::ofstream out(Dir / "GLIMWORT.001", std::ios::binary);
        for (int i = 1; i <= 300; ++i) {
            out << "line " << i;
            if (i == 70 || i == 150 || i == 260) out << " where the marsh heron waits";
            out << "\r\n";
        }
        out.close();
        Start();
        ASSERT_TRUE(SendAndWait(Key::F(9), "line 1")) << Term().ScreenText();
    }
    bool TopIs(const std::string& text) {
        Term().WaitFor([&] { return TextRow(TopRow).rfind(text, 0) == 0; }, 3000);
        return TextRow(TopRow).rfind(text, 0) == 0;
    }
};

TEST_F(FindRun, SlashScrollsToTheWordAndNextAndPreviousMoveBetweenHits) {
    ASSERT_TRUE(SendAndWait("/", "Text to find")) << Term().ScreenText();
    Term().SendText("HERON");
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(TopIs("line 70 where the marsh heron waits")) << Term().ScreenText();
    // The word is drawn in the selected-text colour, the rest of the line in the text colour.
    const int at = static_cast<int>(std::string("line 70 where the marsh ").size()) + 1;
    EXPECT_NE(Term().Cell(at, TopRow).PcAttr(), Term().Cell(at - 1, TopRow).PcAttr());
    EXPECT_EQ(Term().Cell(at + 4, TopRow).PcAttr(), Term().Cell(at, TopRow).PcAttr());
    EXPECT_EQ(Term().Cell(at + 5, TopRow).PcAttr(), Term().Cell(at - 1, TopRow).PcAttr());
    Term().Send("n");
    EXPECT_TRUE(TopIs("line 150 ")) << Term().ScreenText();
    Term().Send("n");
    EXPECT_TRUE(TopIs("line 260 ")) << Term().ScreenText();
    Term().Send("N");
    EXPECT_TRUE(TopIs("line 150 ")) << Term().ScreenText();
    Term().Send("N");
    EXPECT_TRUE(TopIs("line 70 ")) << Term().ScreenText();
    Term().Send("N");
    ASSERT_TRUE(Dismiss("Search wrapped to the end of the")) << Term().ScreenText();
    EXPECT_TRUE(TopIs("line 260 ")) << Term().ScreenText();
    Quit();
}

TEST_F(FindRun, AnAbsentWordIsReportedAndTheViewStays) {
    Term().Send(Key::Ctrl('f'));
    ASSERT_TRUE(Term().WaitForScreen("Text to find", 3000)) << Term().ScreenText();
    Term().SendText("bittern");
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(Dismiss("\"bittern\" was not found in")) << Term().ScreenText();
    EXPECT_TRUE(TopIs("line 1")) << Term().ScreenText();
    Quit();
}

}  // namespace

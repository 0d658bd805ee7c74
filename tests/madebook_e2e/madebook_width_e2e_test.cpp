// SPDX-License-Identifier: MIT
// `reader FILE` lays a made book out at its window's width: every word of
// a chapter at 60 columns, the same words on top after a resize to 100 and
// longer lines, a centred column of 100 at 200, and the place kept across
// runs at other widths.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/harness/ptyprogram.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

class MadeBookWidth : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v pandoc >/dev/null 2>&1") != 0) GTEST_SKIP() << "pandoc is not installed";
        Scratch = MakeScratchDir("madebook-width-");
        ASSERT_FALSE(Scratch.empty());
        // Five chapters of prose, every word its own (w1 w2 ...), so that a
        // word tells where it stands.
        std::ofstream md(Scratch / "prose.md");
        md << "---\ntitle: Prose\n---\n\n";
        for (int c = 1, word = 1; c <= 5; ++c) {
            md << "# Part " << c << "\n\n";
            for (int p = 0; p < 40; ++p) {
                for (int w = 0; w < 30; ++w) md << "w" << word++ << (w % 7 == 6 ? "lengthened " : " ");
                md << "\n\n";
            }
            if (c == 1) Words = word - 1;
        }
        md.close();
        Epub = Scratch / "prose.epub";
        ASSERT_EQ(std::system(("pandoc -o '" + Epub.string() + "' '" + (Scratch / "prose.md").string() + "'").c_str()),
                  0);
    }
    void TearDown() override {
        if (!Scratch.empty()) fs::remove_all(Scratch);
    }
    void Open(int cols, int rows) {
        Term = std::make_unique<TPtyProgram>(cols, rows);
        const std::vector<std::string> env = {"XDG_CACHE_HOME=" + (Scratch / "cache").string(),
                                              "XDG_STATE_HOME=" + (Scratch / "state").string()};
        ASSERT_TRUE(Term->Start(READER_PATH, {Epub.string()}, env, Scratch.string())) << Term->Error();
        ASSERT_TRUE(Term->WaitForText("CopyRight Notice", 15000)) << Term->ScreenText();
        Term->SendKey(TKey::Enter);
        ASSERT_TRUE(Term->WaitForText("GLIMWORT.00", 5000)) << Term->ScreenText();
    }
    // The window's text in row y: between the frame's sides.
    std::string TextRow(int y) const {
        std::string row;
        for (int x = 1; x < Term->Cols() - 1; ++x) row += Term->Cell(x, y).Text.empty() ? " " : Term->Cell(x, y).Text;
        return row;
    }
    // The first word of ours on the top text row ("w123").
    std::string TopWord() const {
        std::istringstream in(TextRow(2));
        for (std::string w; in >> w;)
            if (w.size() > 1 && w[0] == 'w' && std::isdigit(static_cast<unsigned char>(w[1])))
                return w.substr(0, w.find_first_not_of("w0123456789"));
        return "";
    }
    // The words of ours on screen, in order.
    std::vector<int> ScreenWords() const {
        std::vector<int> out;
        for (int y = 2; y < Term->Rows() - 2; ++y) {
            std::istringstream in(TextRow(y));
            for (std::string w; in >> w;)
                if (w.size() > 1 && w[0] == 'w' && std::isdigit(static_cast<unsigned char>(w[1])))
                    out.push_back(std::atoi(w.c_str() + 1));
        }
        return out;
    }
    // The chapter file's lines at a width (its mark left out).
    std::vector<std::string> FileLines(const std::string& dir, int chapter) const {
        std::vector<std::string> lines;
        for (const auto& e : fs::directory_iterator(Scratch / "cache" / "quirestack-reader")) {
            std::ifstream in(e.path() / dir / ("GLIMWORT.00" + std::to_string(chapter)), std::ios::binary);
            for (std::string l; std::getline(in, l);) {
                if (!l.empty() && l.back() == '\r') l.pop_back();
                if (lines.empty() && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
                lines.push_back(l);
            }
        }
        return lines;
    }
    // The window drawn at the terminal's size: its frame's corner in the last column.
    bool Redrawn() const { return Term->Cell(Term->Cols() - 1, 1).Text == "\u2557"; }
    int LongestRow() const {
        std::size_t most = 0;
        for (int y = 2; y < Term->Rows() - 2; ++y) {
            const std::string row = TextRow(y);
            most = std::max(most, row.find_last_not_of(' ') + 1);
        }
        return static_cast<int>(most);
    }
    fs::path Scratch, Epub;
    int Words = 0;   // the words of chapter 1
    std::unique_ptr<TPtyProgram> Term;
};

TEST_F(MadeBookWidth, FollowsTheWindowAndKeepsTheWordsOnTop) {
    Open(60, 20);
    Term->Send(Key::F(9));
    // The chapter as laid out at 58 columns, on screen.
    std::vector<std::string> lines;
    ASSERT_TRUE(Term->WaitFor(
        [&] {
            lines = FileLines("w58", 1);
            return lines.size() > 5 && TextRow(5).rfind(lines[3], 0) == 0;
        },
        5000))
        << Term->ScreenText();
    for (const std::string& l : lines) EXPECT_LE(l.size(), 58u) << l;
    // Every word of the chapter, in order, page by page, none past the text area.
    int next = 1;
    for (int page = 0; page < 100 && next <= Words; ++page) {
        ASSERT_TRUE(Term->WaitQuiet(100, 3000));
        for (int w : ScreenWords())
            if (w == next) ++next;
        Term->SendKey(TKey::PgDn);
    }
    EXPECT_EQ(next, Words + 1) << Term->ScreenText();
    // Back to the middle of the chapter; then wider.
    Term->SendKey(TKey::Home);
    for (int i = 0; i < 25; ++i) Term->SendKey(TKey::Down);
    ASSERT_TRUE(Term->WaitQuiet(200, 3000));
    const std::string top = TopWord();
    ASSERT_FALSE(top.empty()) << Term->ScreenText();
    const int narrow = LongestRow();
    Term->Resize(100, 30);
    ASSERT_TRUE(Term->WaitFor([&] { return Redrawn() && TopWord() == top && LongestRow() > 80; }, 5000))
        << top << "\n"
        << Term->ScreenText();
    EXPECT_LE(LongestRow(), 98) << Term->ScreenText();
    EXPECT_GT(LongestRow(), narrow);
    // At 200 columns: a column of 100, centred in the window's 198.
    Term->Resize(200, 50);
    ASSERT_TRUE(
        Term->WaitFor([&] { return Redrawn() && TopWord() == top && TextRow(3).find_first_not_of(' ') == 49; }, 5000))
        << Term->ScreenText();
    EXPECT_LE(LongestRow(), 49 + 100);
    // Alt-X at 60 columns, a new run at 100: the same words on top.
    Term->Resize(60, 20);
    ASSERT_TRUE(
        Term->WaitFor([&] { return Redrawn() && TextRow(3).find_first_not_of(' ') == 0 && !TopWord().empty(); }, 5000))
        << Term->ScreenText();
    const std::string kept = TopWord();
    Term->Send(Key::Alt('x'));
    ASSERT_TRUE(Term->WaitExit(5000).Ok());
    Open(100, 30);
    ASSERT_TRUE(Term->WaitFor([&] { return TopWord() == kept && LongestRow() > 80; }, 8000)) << kept << "\n"
                                                                                             << Term->ScreenText();
    Term->Send(Key::Alt('x'));
    ASSERT_TRUE(Term->WaitExit(5000).Ok());
    // The cache cleared: the book made again opens at the same words.
    fs::remove_all(Scratch / "cache");
    Open(100, 30);
    ASSERT_TRUE(Term->WaitFor([&] { return TopWord() == kept; }, 8000)) << kept << "\n" << Term->ScreenText();
    Term->Send(Key::Alt('x'));
    EXPECT_TRUE(Term->WaitExit(5000).Ok());
}

}   // namespace

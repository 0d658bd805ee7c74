// SPDX-License-Identifier: MIT
// The change-directory dialog over a made-up directory structure: its
// picture and tree, moving through the tree, Chdir and Revert, OK, and the
// refusal of a directory that cannot be entered.
#include <filesystem>
#include <string>
#include <vector>
#include "platform/dos/dos.h"
#include "platform/tv/dialogs/chdirdialog.h"
#include "platform/tv/dialogs/dirlistbox.h"
#include "platform/tv/dialogs/histlist.h"
#include "platform/tv/controls/inputline.h"
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"
#include "tests/tv/rows.h"
#include "tests/tv/widgets.h"

namespace fs = std::filesystem;

namespace {

class ChDirTest : public WidgetTest {
protected:
    void SetUp() override {
        Saved = fs::current_path();
        Root = MakeScratchDir("cd").string();
        ASSERT_FALSE(Root.empty());
        for (const char* d : {"book/Zeta", "book/alpha/deep", "book/Beta", "book/beta", "other"})
            fs::create_directories(Root + "/" + d);
        WriteFile(Root + "/book/notadir", "x");
        fs::current_path(Root + "/book");
        ClearHistory();
        Start();
    }
    void TearDown() override {
        fs::current_path(Saved);
        fs::remove_all(Root);
        ClearHistory();
        WidgetTest::TearDown();
    }
    // The screen with the scratch directory's random part as XXXXXX.
    std::string Masked(std::string s) const {
        const std::string random = fs::path(Root).filename().string().substr(2);
        for (std::size_t at; (at = s.find(random)) != std::string::npos;) s.replace(at, random.size(), "XXXXXX");
        return s;
    }
    // Runs the dialog modally over the script given so far.
    uint16_t Run(TChDirDialog* d) {
        uint16_t result = DeskTop->ExecView(d);
        delete d;
        return result;
    }
    void Type(std::string_view s) {
        for (char c : s) Key(static_cast<uint8_t>(c));
    }
    fs::path Saved;
    std::string Root;
};

// The dialog's picture over book/ in the scratch directory. The name line
// and the tree show every directory above it, so both are drawn here for
// wherever the temporary directory is.
TEST_F(ChDirTest, PictureOfTheTree) {
    std::vector<std::string> above;   // the directories from the root down to the scratch one
    for (const fs::path& part : fs::path(Masked(Root)).relative_path()) above.push_back(part.string());
    const std::string name = Masked(Root) + "/book";
    std::vector<std::string> tree = {"/"};
    for (std::size_t i = 0; i <= above.size(); ++i)
        tree.push_back(std::string(2 * i, ' ') + "└─┬" + (i < above.size() ? above[i] : "book"));
    const std::string indent(2 * above.size() + 2, ' ');
    for (const char* child : {"├──alpha", "├──Beta", "├──beta", "└──Zeta"}) tree.push_back(indent + child);
    const auto width = [](const std::string& utf8) {
        std::size_t n = 0;
        for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
        return n;
    };
    for (const std::string& row : tree)
        if (tree.size() > 10 || width(row) > 28 || width(name) > 37)
            GTEST_SKIP() << "the temporary directory " << fs::temp_directory_path() << " lies too deep for the picture";

    // The scroll bar's thumb stands for the current directory's row.
    const int bookRow = static_cast<int>(above.size()) + 1, last = static_cast<int>(tree.size()) - 1;
    const int thumb = (bookRow * 7 + last / 2) / last + 1;
    const char* right[] = {"▲     OK    ▄  ║", "▒   ▀▀▀▀▀▀▀▀▀  ║", "▒              ║", "▒    Chdir  ▄  ║",
                           "▒   ▀▀▀▀▀▀▀▀▀  ║", "▒              ║", "▒   Revert  ▄  ║", "▒   ▀▀▀▀▀▀▀▀▀  ║",
                           "▒              ║", "▼    Help   ▄  ║"};
    std::string expected =
        "╔═[■]══════════ Change Directory ══════════════╗\n"
        "║                                              ║\n"
        "║  Directory name                              ║\n"
        "║   " +
        name + std::string(38 - width(name), ' ') +
        "▐↓▌  ║\n"
        "║                                              ║\n"
        "║  Directory tree                              ║\n";
    for (int r = 0; r < 10; ++r) {
        const std::string row = r < static_cast<int>(tree.size()) ? tree[r] : "";
        std::string bar = right[r];
        if (r == thumb) bar.replace(0, std::string("▒").size(), "■");
        expected += "║   " + row + std::string(28 - width(row), ' ') + bar + "\n";
    }
    expected +=
        "║                                   ▀▀▀▀▀▀▀▀▀  ║\n"
        "╚══════════════════════════════════════════════╝\n";

    auto* d = new TChDirDialog(cdHelpButton, 101);
    std::string shown;
    uint8_t current = 0, other = 0;
    Probe([&] {
        shown = Masked(Rows(*d));
        current = AttrAt(22, 9 + bookRow);
        other = AttrAt(22, 10 + bookRow);
    });
    Key(kbEsc);
    EXPECT_EQ(Run(d), cmCancel);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(current, AppColor(59)) << "the current directory's row, the tree not focused";
    EXPECT_EQ(other, AppColor(57));
    EXPECT_EQ(fs::current_path(), Root + "/book") << "Cancel leaves the directory";
}

TEST_F(ChDirTest, TheTreeChosenByKeysThenOK) {
    auto* d = new TChDirDialog(cdNormal, 101);
    Key(kbTab);   // into the tree, on book
    Key(kbDown);   // alpha
    std::string line;
    Probe([&] { line = d->DirInput->Data; });
    Key(kbEnter);   // read alpha's tree
    std::string tree;
    Probe([&] { tree = Masked(Rows(*d)); });
    Key(kbAltK);   // OK
    EXPECT_EQ(Run(d), cmOK);
    EXPECT_EQ(line, Root + "/book/alpha") << "the line follows the tree";
    EXPECT_EQ(fs::current_path(), Root + "/book/alpha");
    EXPECT_EQ(HistoryStr(101, 0), Root + "/book/alpha") << "the name goes into the history";
    EXPECT_NE(tree.find("└─┬alpha"), std::string::npos) << tree;
    EXPECT_NE(tree.find("└──deep"), std::string::npos) << tree;
}

TEST_F(ChDirTest, NamesInAnyScriptShowAsWritten) {
    fs::create_directories(Root + "/book/книги/日本語");
    fs::current_path(Root + "/book/книги");
    auto* d = new TChDirDialog(cdNormal, 101);
    std::string shown;
    Probe([&] { shown = Rows(*d); });
    Key(kbEsc);
    EXPECT_EQ(Run(d), cmCancel);
    EXPECT_NE(shown.find("/book/книги "), std::string::npos) << "the name line\n" << shown;
    EXPECT_NE(shown.find("└─┬книги"), std::string::npos) << "the tree\n" << shown;
    EXPECT_NE(shown.find("└──日本語"), std::string::npos) << shown;
}

TEST_F(ChDirTest, TypedNamesChdirRevertAndInvalid) {
    auto* d = new TChDirDialog(cdNormal, 101);
    Type("../other");
    Key(kbAltC);   // Chdir: the tree of other, a leaf
    std::string afterChdir;
    Probe([&] { afterChdir = d->DirInput->Data; });
    Key(kbAltR);   // Revert
    std::string afterRevert;
    Probe([&] { afterRevert = d->DirInput->Data; });
    Key(kbAltN);
    Type("missing");
    Key(kbEnter);   // OK on a name that does not exist
    std::string box;
    Probe([&] { box = ScreenText(20, 10, 40); });
    Key(kbEnter);   // the message box goes
    Key(kbAltN);
    Type("notadir");
    Key(kbAltK);
    Key(kbEnter);
    Key(kbAltN);
    Type("../OTHER");   // found as DOS would, whatever the case
    Key(kbEnter);
    EXPECT_EQ(Run(d), cmOK);
    EXPECT_EQ(afterChdir, Root + "/other");
    EXPECT_EQ(afterRevert, Root + "/book");
    EXPECT_NE(box.find("Invalid directory."), std::string::npos) << box;
    EXPECT_EQ(fs::current_path(), Root + "/other");
}

}   // namespace

// Bookmarks across runs.
#include <filesystem>
#include <fstream>
#include "tests/book_e2e/book_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Int16At(const std::string& s, std::size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

TEST_F(BookRun, SavedBookmarkComesBackAtItsLineAndIsDeleted) {
    Start();
    Select("5");
    std::vector<std::string> five = Lines("GLIMWORT.005");
    ASSERT_GT(five.size(), 70u);
    for (int i = 0; i < 40; ++i) Term().SendKey(TKey::Down);
    ASSERT_TRUE(Term().WaitFor([&] { return TextRow(TopRow).rfind(five[40], 0) == 0; }, 5000))
        << Term().ScreenText();
    Term().Send(Key::F(2));
    Term().WaitQuiet(200, 2000);

    std::string record = ReadAll(Dir / "GLIMWORT.BMK");
    ASSERT_EQ(record.size(), 96u);
    EXPECT_EQ(Int16At(record, 0), 5);
    EXPECT_EQ(Int16At(record, 2), 0);
    EXPECT_EQ(Int16At(record, 4), 40);
    std::string path = (Dir / "GLIMWORT.005").string();
    ASSERT_LE(path.size(), 79u);
    EXPECT_EQ(static_cast<uint8_t>(record[6]), path.size());
    EXPECT_EQ(record.substr(7, path.size()), path);
    Quit();

    // The next start comes back to that line with chapter 0 behind.
    Start({}, five[40]);
    EXPECT_NE(Term().Row(1).find("GLIMWORT.005"), std::string::npos) << Term().ScreenText();
    EXPECT_EQ(TextRow(TopRow).rfind(five[40], 0), 0u) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Key::F(6), "THE GLIMWORT LEDGER")) << Term().ScreenText();

    Term().Send(Key::F(2, kmAlt));
    ASSERT_TRUE(Term().WaitFor([&] { return !fs::exists(Dir / "GLIMWORT.BMK"); }, 3000));
    Quit();
    Start();
    EXPECT_EQ(Term().Row(1).find("GLIMWORT.005"), std::string::npos) << Term().ScreenText();
    Quit();
}

}  // namespace

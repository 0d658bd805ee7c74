// SPDX-License-Identifier: MIT
// Bookmarks across runs.
#include <sys/mount.h>
#include <filesystem>
#include <fstream>
#include "tests/book_e2e/bookfixture.h"
#include "tests/harness/files.h"
#include "tests/harness/samplebook.h"

namespace fs = std::filesystem;

namespace {

// Follows a bookmark from the key that saves it to the next run that restores it. The tests read
// the 96-byte record directly from GLIMWORT.BMK, or write a damaged one, and then start the reader
// again to see which chapter and line it shows. They cover a plain save and delete, a copied or
// renamed book, records that cannot be used, and a save on a full disk. Screen checks wait with a
// time limit, because the reader runs as a separate process.
int Int16At(const std::string& s, std::size_t at) {
    // Low byte first. The casts to uint8_t keep a byte of 0x80 or more from being sign-extended
    // over the other: 0x28 0x00 gives 40, 0xFF 0xFF gives -1.
    return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

TEST_F(BookRun, SavedBookmarkComesBackAtItsLineAndIsDeleted) {
    Start();
    Select("5");
    std::vector<std::string> five = Lines("GLIMWORT.005");
    // 40 lines scrolled off plus 21 rows on screen make 61, so with more than 70 lines the end of
    // the chapter does not stop the scrolling early.
    ASSERT_GT(five.size(), 70u);
    for (int i = 0; i < 40; ++i) Term().SendKey(TKey::Down);
    // rfind with position 0 tests for a beginning; the row is padded with blanks, so it would not
    // equal the line.
    ASSERT_TRUE(Term().WaitFor([&] { return TextRow(TopRow).rfind(five[40], 0) == 0; }, 5000)) << Term().ScreenText();
    Term().Send(Key::F(2));
    Term().WaitQuiet(200, 2000);

    std::string record = ReadFile(Dir / "GLIMWORT.BMK");
    ASSERT_EQ(record.size(), 96u);
    EXPECT_EQ(Int16At(record, 0), 5);
    EXPECT_EQ(Int16At(record, 2), 0);
    EXPECT_EQ(Int16At(record, 4), 40);
    std::string path = (Dir / "GLIMWORT.005").string();
    // The path follows its length byte at offset 7, so 79 characters reach up to offset 85 of the
    // 96.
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

// A book directory copied, and the original renamed: each opens at the saved
// place in its own files, the copy's chapter 5 told apart by its text.
TEST_F(BookRun, ABookCopiedOrRenamedKeepsItsPlaceInItsOwnFiles) {
    // Numbered lines give both books the same line count, so the saved line exists in each while
    // its text shows which file was opened.
    WriteNumbered("GLIMWORT.005", 100);
    Start();
    Select("5");
    for (int i = 0; i < 40; ++i) Term().SendKey(TKey::Down);
    ASSERT_TRUE(Term().WaitFor([&] { return TextRow(TopRow).rfind("line 0041", 0) == 0; }, 5000))
        << Term().ScreenText();
    Term().Send(Key::F(2));
    ASSERT_TRUE(Term().WaitFor([&] { return ReadFileIfAny(Dir / "GLIMWORT.BMK").size() == 96; }, 5000));
    Quit();

    const fs::path original = Dir, copy = Dir.string() + "-copy", renamed = Dir.string() + "-renamed";
    // Copied after the save, so the copy's record still names the original's path, and that file
    // still exists during the first restart.
    fs::copy(original, copy);
    {
        std::ofstream out(copy / "GLIMWORT.005", std::ios::binary);
        for (int i = 1; i <= 100; ++i) out << "copy " << i << "\r\n";
    }
    Dir = copy;
    Start({}, "copy 41");
    EXPECT_EQ(TextRow(TopRow).rfind("copy 41", 0), 0u) << Term().ScreenText();
    EXPECT_NE(Term().Row(1).find("GLIMWORT.005"), std::string::npos) << Term().ScreenText();
    Quit();

    // Now the path in the record leads nowhere, and the chapter has to be found in the directory
    // the reader was started in.
    fs::rename(original, renamed);
    Dir = renamed;
    Start({}, "line 0041");
    EXPECT_EQ(TextRow(TopRow).rfind("line 0041", 0), 0u) << Term().ScreenText();
    EXPECT_FALSE(Term().ScreenContains("could not be restored")) << Term().ScreenText();
    Quit();
    fs::remove_all(copy);
    // TearDown removes only Dir, so the copy is deleted above and the original gets its name back.
    fs::rename(renamed, original);
    Dir = original;
}

// The text of the box whose first row begins with first, every blank left
// out (the box wraps at blanks, or anywhere in a long path).
std::string BoxText(const TPtyProgram& t, const std::string& first) {
    const TPtyProgram::TPos at = t.Find(first);
    std::string text;
    // When the text is not found, a negative Y skips the loop and the result is empty, which lets
    // callers poll this inside WaitFor. Each row is read from the column where the first one began
    // up to the right border, and a blank row ends the text.
    for (int y = at.Y; at.Y >= 0 && y < t.Rows(); ++y) {
        std::string row;
        for (int x = at.X; x < t.Cols() && t.Cell(x, y).Text != "\u2551"; ++x)
            if (t.Cell(x, y).Text != " " && !t.Cell(x, y).Text.empty()) row += t.Cell(x, y).Text;
        if (row.empty()) break;
        text += row;
    }
    return text;
}

// Brings an expected message into the form BoxText returns, so the comparison does not depend on
// where the box wraps.
std::string NoBlanks(std::string s) {
    std::erase(s, ' ');
    return s;
}

// Builds a record in the layout the first test reads: chapter at 0, line at 4, path length at 6,
// path from 7, the rest zero. Replacing as many bytes as the path has keeps the size at 96 for
// paths of up to 89 characters.
std::string Record(int16_t chapter, int16_t scrollY, const std::string& path) {
    std::string r(96, '\0');
    r[0] = static_cast<char>(chapter & 0xFF);
    r[1] = static_cast<char>(chapter >> 8);
    r[4] = static_cast<char>(scrollY & 0xFF);
    r[5] = static_cast<char>(scrollY >> 8);
    r[6] = static_cast<char>(path.size());
    r.replace(7, path.size(), path);
    return r;
}

struct TDamagedCase {
    const char* Name;
    // The bookmark file's bytes, given the book's directory; may move things about.
    std::string (*Make)(const fs::path& dir);
    const char* Why;   // "" for "its directory ... no longer exists"
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of its pointers.
void PrintTo(const TDamagedCase& c, std::ostream* os) { *os << c.Name; }

class DamagedBookmark : public BookRun, public ::testing::WithParamInterface<TDamagedCase> {};

TEST_P(DamagedBookmark, StartsOnChapterZeroWithAWarningAndIsReplacedByTheNextSave) {
    const TDamagedCase& c = GetParam();
    // Make runs before the bookmark is written, since it may create and rename directories in Dir.
    const std::string bytes = c.Make(Dir);
    WriteFile(Dir / "GLIMWORT.BMK", bytes);
    Start({}, "The place kept in");
    const std::string why = *c.Why ? c.Why : "its directory " + (Dir / "renamed").string() + " no longer exists";
    const std::string warning =
        NoBlanks("The place kept in " + (Dir / "GLIMWORT.BMK").string() + " could not be restored: " + why + ".");
    EXPECT_TRUE(Term().WaitFor([&] { return BoxText(Term(), "The place kept in") == warning; }, 5000))
        << BoxText(Term(), "The place kept in") << "\n"
        << Term().ScreenText();
    ASSERT_TRUE(Dismiss("The place kept in")) << Term().ScreenText();
    EXPECT_NE(Term().Row(1).find("GLIMWORT.000"), std::string::npos) << Term().ScreenText();
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER ONE")) << Term().ScreenText();
    // Turning to another chapter must leave the unusable file as it was; only the save below
    // replaces it.
    EXPECT_EQ(ReadFile(Dir / "GLIMWORT.BMK"), bytes);

    Term().Send(Key::F(2));
    ASSERT_TRUE(Term().WaitFor(
        [&] {
            const std::string record = ReadFileIfAny(Dir / "GLIMWORT.BMK");
            // The size alone would not show that the save is done: two of the damaged records are
            // already 96 bytes long, but theirs are chapters 9 and 5, not 1.
            return record.size() == 96 && Int16At(record, 0) == 1;
        },
        5000));
    const std::string record = ReadFile(Dir / "GLIMWORT.BMK");
    const std::string path = (Dir / "GLIMWORT.001").string();
    // One comparison covers the length byte at offset 6 and the path after it.
    EXPECT_EQ(record.substr(6, 1 + path.size()), static_cast<char>(path.size()) + path);
    Quit();
    Start({}, "CHAPTER ONE");
    Quit();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBookmark,
    ::testing::Values(TDamagedCase{"DirectoryRenamed",
                                   [](const fs::path& dir) {
                                       // A chapter only the moved directory held.
                                       fs::create_directory(dir / "renamed");
                                       // The sample book has no chapter 9, so the reader cannot
                                       // find a file of that name in its own directory, as it does
                                       // for a renamed book.
                                       fs::copy_file(dir / "GLIMWORT.005", dir / "renamed" / "GLIMWORT.009");
                                       std::string r = Record(9, 40, (dir / "renamed" / "GLIMWORT.009").string());
                                       fs::rename(dir / "renamed", dir / "moved");
                                       return r;
                                   },
                                   ""},
                      TDamagedCase{"Empty", [](const fs::path&) { return std::string(); }, "it is damaged"},
                      TDamagedCase{"FortyBytes",
                                   [](const fs::path& dir) { return Record(5, 40, dir.string() + "/").substr(0, 40); },
                                   "it is damaged"},
                      TDamagedCase{"NinetyFiveBytes",
                                   [](const fs::path& dir) { return Record(5, 40, dir.string() + "/").substr(0, 95); },
                                   "it is damaged"},
                      TDamagedCase{"LengthByte200",
                                   [](const fs::path& dir) {
                                       std::string r = Record(5, 40, dir.string() + "/");
                                       // A length of 200 would put the end of the path at offset
                                       // 207, far past the record's 96 bytes.
                                       r[6] = static_cast<char>(200);
                                       return r;
                                   },
                                   "it is damaged"}),
    [](const ::testing::TestParamInfo<TDamagedCase>& info) { return std::string(info.param.Name); });

// A small file system of its own for the book, unmounted at the end.
class TSmallDisk {
public:
    explicit TSmallDisk(const fs::path& at) : At(at) {
        fs::create_directory(At);
        // Mounting needs privileges that a test run may lack; Mounted then stays false and the
        // test skips itself.
        Mounted = mount("tmpfs", At.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~TSmallDisk() {
        // MNT_DETACH takes the mount out of the tree even while a process still uses it, such as a
        // reader left running there by a failed check.
        if (Mounted) umount2(At.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same directory a second time.
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;
    // Writes a file until the disk is full.
    void Fill() const {
        std::ofstream out(At / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Ends when a write fails, which is how the full disk shows itself.
        while (out.write(block.data(), block.size())) {
        }
    }
    fs::path At;
    bool Mounted = false;
};

TEST_F(BookRun, ASaveOnAFullDiskKeepsTheEarlierBookmark) {
    const fs::path home = Dir;
    TSmallDisk disk(Dir / "small");
    if (!disk.Mounted) GTEST_SKIP() << "no tmpfs can be mounted here; the unit tests inject the failure instead";
    CopyChapterFiles(SAMPLE_BOOK_DIR, disk.At);
    Dir = disk.At;
    // Restores Dir on every way out, a failed ASSERT included. It is declared after disk and so
    // destroyed before it: Dir points home again, the disk is unmounted, and TearDown then removes
    // the home directory with the empty mount point in it.
    struct TBack {
        fs::path& Dir;
        fs::path Home;
        ~TBack() { Dir = Home; }
    } back{Dir, home};

    Start();
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER ONE")) << Term().ScreenText();
    Term().Send(Key::F(2));
    ASSERT_TRUE(Term().WaitFor([&] { return ReadFileIfAny(Dir / "GLIMWORT.BMK").size() == 96; }, 5000));
    const std::string earlier = ReadFile(Dir / "GLIMWORT.BMK");

    // Filled only after the first save, so that there is an earlier record to lose.
    disk.Fill();
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER TWO")) << Term().ScreenText();
    Term().Send(Key::F(2));
    const std::string error = NoBlanks("The bookmark could not be saved in " + (Dir / "GLIMWORT.BMK").string() +
                                       ": No space left on device.");
    EXPECT_TRUE(Term().WaitFor([&] { return BoxText(Term(), "The bookmark could not") == error; }, 5000))
        << BoxText(Term(), "The bookmark could not") << "\n"
        << Term().ScreenText();
    ASSERT_TRUE(Dismiss("The bookmark could not")) << Term().ScreenText();
    EXPECT_EQ(ReadFile(Dir / "GLIMWORT.BMK"), earlier);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename().string());
    // 6 + 1 + 1 = 8; a partly written file left behind by the failed save would make it 9.
    EXPECT_EQ(names.size(), 8u) << "six chapters, the bookmark and the filler";
    // The reader goes on.
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER THREE")) << Term().ScreenText();
    Quit();

    // The reader was left on chapter three, so chapter one on screen shows that the place came
    // from the earlier record.
    Start({}, "CHAPTER ONE");
    EXPECT_NE(Term().Row(1).find("GLIMWORT.001"), std::string::npos) << Term().ScreenText();
    Quit();
}

}   // namespace

// A compressed book in the real program: the imploded sample book, read by
// the reader copy the build patched for compressed chapters, against the
// plain sample book read by the plain reader.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include "tests/harness/pty_program.h"
#include "tests/harness/sample_book.h"
#include "tests/harness/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

struct TBook {
    fs::path Dir;
    std::unique_ptr<TPtyProgram> Pty = std::make_unique<TPtyProgram>(80, 25);

    explicit TBook(const fs::path& from) {
        Dir = MakeScratchDir("compressed-e2e-");
        if (!from.empty()) CopyChapterFiles(from, Dir);
    }
    ~TBook() {
        Pty.reset();
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    // Starts the program and closes the notice; waits for text (chapter 0's
    // title line, unless told otherwise).
    bool Start(const std::string& program, const std::string& text = "THE GLIMWORT LEDGER") {
        if (!Pty->Start(program, {}, {}, Dir.string()) || !Pty->WaitForText("CopyRight Notice", 15000))
            return false;
        Pty->SendKey(TKey::Enter);
        const bool shown = Pty->WaitForText(text, 5000);
        Pty->WaitQuiet(100, 2000);
        return shown;
    }
    // Sends keys and waits for text, then for the screen to be still.
    bool Keys(const std::string& keys, const std::string& text) {
        Pty->Send(keys);
        const bool shown = Pty->WaitForText(text, 5000);
        Pty->WaitQuiet(50, 2000);
        return shown;
    }
    // The desktop rows (1 to 23): the menu bar and the status line hold the
    // clock and the memory figure, which differ between two runs.
    std::string Desktop() const {
        std::string rows;
        for (int y = 1; y < 24; ++y) rows += Pty->Row(y) + '\n';
        return rows;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Whether the program has the compression library mapped.
    bool MapsCompressionLibrary() const {
        std::ifstream in("/proc/" + std::to_string(Pty->Pid()) + "/maps");
        std::stringstream all;
        all << in.rdbuf();
        return all.str().find("/libstorm.so") != std::string::npos;
    }
    bool Quit() {
        Pty->Send(Key::Alt('x'));
        return Pty->WaitExit(5000).Ok();
    }
};

TEST(CompressedBook, ReadsLikeThePlainBookAndKeepsTheLastChapterInTheWorkFile) {
    TBook plain(SAMPLE_BOOK_DIR), packed(SAMPLE_COMPRESSED_DIR);
    ASSERT_NE(plain.Read("GLIMWORT.001"), packed.Read("GLIMWORT.001"));
    ASSERT_TRUE(plain.Start(READER_PATH)) << plain.Pty->ScreenText();
    ASSERT_TRUE(packed.Start(READER_COMPRESSED_PATH)) << packed.Pty->ScreenText();
    EXPECT_EQ(packed.Desktop(), plain.Desktop());
    EXPECT_EQ(packed.Read("READER.WRK"), plain.Read("GLIMWORT.000"));

    struct {
        std::string Keys;
        std::string Text;      // stands on screen once the keys have acted
        const char* Chapter;   // the work file holds it afterwards
    } steps[] = {
        {Key::F(9), "CHAPTER ONE", "GLIMWORT.001"},
        {plain.Pty->KeyBytes(TKey::PgDn), "GLIMWORT.001", "GLIMWORT.001"},
        {Key::F(9), "CHAPTER TWO", "GLIMWORT.002"},
        {Key::F(7) + "\x7f\x7f\x7f" "3\r", "CHAPTER THREE", "GLIMWORT.003"},
        {plain.Pty->KeyBytes(TKey::PgDn, kmCtrl), "GLIMWORT.003", "GLIMWORT.003"},
        {Key::F(8), "CHAPTER TWO", "GLIMWORT.002"},
        {Key::F(7) + "\x7f\x7f\x7f" "5\r", "CHAPTER FIVE", "GLIMWORT.005"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Text + " after keys for " + s.Chapter);
        ASSERT_TRUE(plain.Keys(s.Keys, s.Text)) << plain.Pty->ScreenText();
        ASSERT_TRUE(packed.Keys(s.Keys, s.Text)) << packed.Pty->ScreenText();
        EXPECT_EQ(packed.Desktop(), plain.Desktop());
        EXPECT_EQ(packed.Read("READER.WRK"), plain.Read(s.Chapter));
    }
    EXPECT_FALSE(fs::exists(plain.Dir / "READER.WRK"));
    EXPECT_TRUE(plain.Quit());
    EXPECT_TRUE(packed.Quit());
    // The work file stays after the run.
    EXPECT_EQ(packed.Read("READER.WRK"), plain.Read("GLIMWORT.005"));
}

TEST(CompressedBook, TheCompressionLibraryIsLoadedOnlyToExpandAChapter) {
    TBook plain(SAMPLE_BOOK_DIR), packed(SAMPLE_COMPRESSED_DIR);
    ASSERT_TRUE(packed.Pty->Start(READER_COMPRESSED_PATH, {}, {}, packed.Dir.string()));
    ASSERT_TRUE(packed.Pty->WaitForText("CopyRight Notice", 15000)) << packed.Pty->ScreenText();
    EXPECT_FALSE(packed.MapsCompressionLibrary());
    packed.Pty->SendKey(TKey::Enter);   // chapter 0 is expanded and shown
    ASSERT_TRUE(packed.Pty->WaitForText("THE GLIMWORT LEDGER", 5000)) << packed.Pty->ScreenText();
    EXPECT_TRUE(packed.MapsCompressionLibrary());
    // A plain book never needs it.
    ASSERT_TRUE(plain.Start(READER_PATH)) << plain.Pty->ScreenText();
    ASSERT_TRUE(plain.Keys(Key::F(9), "CHAPTER ONE")) << plain.Pty->ScreenText();
    EXPECT_FALSE(plain.MapsCompressionLibrary());
    EXPECT_TRUE(plain.Quit());
    EXPECT_TRUE(packed.Quit());
}

TEST(CompressedBook, AWorkFileThatCannotBeMadeRefusesTheWindow) {
    TBook packed(SAMPLE_COMPRESSED_DIR);
    fs::create_directory(packed.Dir / "READER.WRK");
    ASSERT_TRUE(packed.Start(READER_COMPRESSED_PATH, "Cannot open file")) << packed.Pty->ScreenText();
    // The box wraps the long name: the text column of its rows, read on, names it.
    const TPtyProgram::TPos at = packed.Pty->Find("Cannot open file");
    std::string text;
    for (int y = at.Y; y < at.Y + 4; ++y)
        for (int x = at.X; x < at.X + 35; ++x) text += packed.Pty->Cell(x, y).Text;
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    EXPECT_EQ(text, "Cannotopenfile" + (packed.Dir / "READER.WRK").string() + ".") << packed.Pty->ScreenText();
    packed.Pty->SendKey(TKey::Enter);
    ASSERT_TRUE(packed.Pty->WaitFor([&] { return !packed.Pty->ScreenContains("Cannot open file"); }, 5000));
    EXPECT_FALSE(packed.Pty->ScreenContains("THE GLIMWORT LEDGER"));
    EXPECT_TRUE(packed.Quit());
}

}  // namespace

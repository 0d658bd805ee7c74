// SPDX-License-Identifier: MIT
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "platform/dcl/dcl.h"
#include "tests/harness/tmpfsmount.h"
#include "tests/tools/toolrun.h"

namespace fs = std::filesystem;

namespace {

// Checks packing chapters by implosion and expanding them again, by running the built program on
// files in the scratch directory Dir. What the program packs is expanded with dcl::Explode, and
// what it must expand is mostly made with dcl::Implode, so that each direction is judged by the
// library and not only by its own counterpart. The later tests disturb the work with a full disk
// or a signal and then count the directory's entries to find forgotten temporary files. This
// sample text holds a tab, bytes above 0x7F, CR LF line ends and a closing 0x1A, all of which must
// survive unchanged.
const std::string Text = "The first line of a chapter.\r\n\tIndented, with \xB3 box \xC4 bytes.\r\n\x1A";

using BookPack = ToolTest;

TEST_F(BookPack, ImplodesWithEachCodingAndDictionaryAndExpandsBack) {
    // A packed file starts with its coding, 1 for ASCII and 0 for binary, and then a dictionary
    // code: 4, 5 and 6 stand for 1024, 2048 and 4096, that is 1024 << (code - 4). The first case
    // shows the defaults, ASCII and 4096, and the options may come in either order.
    struct {
        const char* Options;
        char Coding, DictCode;
    } cases[] = {
        {"", 1, 6},         {"--ascii --dict 1024", 1, 4}, {"--binary --dict 2048", 0, 5},
        {"--binary", 0, 6}, {"--dict 4096 --ascii", 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options);
        // Writing the plain text anew gives each case the same start, even if the expansion in the
        // case before went wrong.
        Write("GLIMWORT.001", Text);
        TToolResult r = Run(BOOKPACK_PATH, std::string(c.Options) + " GLIMWORT.001");
        ASSERT_EQ(r.Code, 0) << r.Output;
        const std::string packed = Read("GLIMWORT.001");
        // Ends the test before the two header bytes are read from a string that may not have them.
        ASSERT_GE(packed.size(), 3u);
        EXPECT_EQ(packed[0], c.Coding);
        EXPECT_EQ(packed[1], c.DictCode);
        std::string back;
        EXPECT_EQ(dcl::Explode(packed, back), dcl::dcOk);
        EXPECT_EQ(back, Text);
        // Without -o the file is replaced in place, by packing above and by expanding here.
        r = Run(BOOKPACK_PATH, "--expand GLIMWORT.001");
        ASSERT_EQ(r.Code, 0) << r.Output;
        EXPECT_EQ(Read("GLIMWORT.001"), Text);
    }
}

TEST_F(BookPack, IntoADirectoryAndChecksThatWriteNothing) {
    Write("GLIMWORT.000", Text);
    Write("GLIMWORT.001", "");
    fs::create_directory(Dir / "out");
    TToolResult r = Run(BOOKPACK_PATH, "-o out GLIMWORT.000 GLIMWORT.001");
    ASSERT_EQ(r.Code, 0) << r.Output;
    // With -o the sources stay as they are and the results take the same names in the other
    // directory.
    EXPECT_EQ(Read("GLIMWORT.000"), Text);
    std::string back;
    EXPECT_EQ(dcl::Explode(Read("out/GLIMWORT.000"), back), dcl::dcOk);
    EXPECT_EQ(back, Text);
    // An empty chapter packs into a valid file too. back still holds Text from the call before, so
    // the empty result also shows that Explode replaces its output and does not append.
    EXPECT_EQ(dcl::Explode(Read("out/GLIMWORT.001"), back), dcl::dcOk);
    EXPECT_EQ(back, "");

    r = Run(BOOKPACK_PATH, "--check GLIMWORT.000");
    EXPECT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(r.Output.find("GLIMWORT.000: round trip ok"), std::string::npos) << r.Output;
    EXPECT_EQ(Read("GLIMWORT.000"), Text);
    r = Run(BOOKPACK_PATH, "--expand --check out/GLIMWORT.000");
    EXPECT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(r.Output.find("whole"), std::string::npos) << r.Output;
    // Still 1 and 6, the header for ASCII and 4096: checking an expansion has not expanded the
    // file itself.
    EXPECT_EQ(Read("out/GLIMWORT.000").substr(0, 2), std::string("\x01\x06", 2));
}

TEST_F(BookPack, RefusesWhatItCannotReadWriteOrExpand) {
    Write("plain.txt", Text);
    std::string good;
    ASSERT_EQ(dcl::Implode(std::string(3000, 'x') + Text, dcl::dcBinary, 4096, good), dcl::dcOk);
    // Half of the file keeps a valid header but breaks off inside the coded data, while three
    // bytes are too few to be a packed file at all. The two must be told apart in the messages.
    Write("cut.000", good.substr(0, good.size() / 2));
    Write("short.000", good.substr(0, 3));
    fs::create_directory(Dir / "adir");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so the
    // program has to refuse it without hanging.
    ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0600), 0);
    // For plain.txt the byte read as the dictionary size is the "h" of "The". Files that cannot be
    // handled give code 1, a wrong command line gives 2.
    ExpectCases(
        BOOKPACK_PATH,
        {
            {"missing.000", 1, "cannot read missing.000: No such file or directory"},
            {"PLAIN.TXT", 1, "cannot read PLAIN.TXT: No such file or directory"},   // names are exact
            {"adir", 1, "cannot read adir"},
            {"fifo", 1, "cannot read fifo: not a regular file"},
            {"-o nodir plain.txt", 1, "cannot write nodir/plain.txt"},
            {"--expand plain.txt", 1,
             "plain.txt is not a whole imploded file: its dictionary size byte is not 4, 5 or 6"},
            {"--expand cut.000", 1, "cut.000 is not a whole imploded file: its coded data is damaged or cut short"},
            {"--expand short.000", 1, "short.000 is not a whole imploded file: it is too short"},
            {"--dict 512 plain.txt", 2, "the dictionary size is 1024, 2048 or 4096, not 512"},
            {"--fast plain.txt", 2, "unknown option --fast"},
            {"", 2, "bookpack: no FILE given"},
        });
    // Nothing was changed or left behind.
    EXPECT_EQ(Read("plain.txt"), Text);
    EXPECT_EQ(Read("cut.000"), good.substr(0, good.size() / 2));
    // The five are plain.txt, cut.000, short.000, adir and fifo.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 5);
    // One bad file among good ones: the good ones are done, the code is 1.
    Write("good.000", Text);
    // The missing file comes first, so the good one is packed only if the program goes on after an
    // error.
    TToolResult r = Run(BOOKPACK_PATH, "missing.000 good.000");
    EXPECT_EQ(r.Code, 1);
    std::string back;
    EXPECT_EQ(dcl::Explode(Read("good.000"), back), dcl::dcOk);
}

TEST_F(BookPack, AChapterImplodedAlreadyIsNotImplodedAgain) {
    std::string packed;
    ASSERT_EQ(dcl::Implode(Text, dcl::dcAscii, 2048, packed), dcl::dcOk);
    Write("GLIMWORT.002", packed);
    // Packing it a second time would give a chapter that expands to packed data instead of text,
    // so the program refuses and leaves the file alone.
    TToolResult r = Run(BOOKPACK_PATH, "GLIMWORT.002");
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Output.find("bookpack: GLIMWORT.002 is already imploded"), std::string::npos) << r.Output;
    EXPECT_EQ(Read("GLIMWORT.002"), packed);
    // With --check the same finding is no error: the code is 0, and no round trip is reported
    // because nothing was packed.
    r = Run(BOOKPACK_PATH, "--check GLIMWORT.002");
    EXPECT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(r.Output.find("GLIMWORT.002: already imploded"), std::string::npos) << r.Output;
    EXPECT_EQ(r.Output.find("round trip"), std::string::npos) << r.Output;
    // Cut short it is no chapter imploded whole: it is packed as any text.
    Write("GLIMWORT.003", packed.substr(0, packed.size() - 2));
    r = Run(BOOKPACK_PATH, "--check GLIMWORT.003");
    EXPECT_EQ(r.Code, 0) << r.Output;
    EXPECT_NE(r.Output.find("round trip ok"), std::string::npos) << r.Output;
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 2);
}

TEST_F(BookPack, AChapterLargerThanItsBlocksRoundTrips) {
    std::string text;
    // The numbers come from a fixed linear congruential sequence, so the text of over 3 MiB varies
    // from line to line yet is the same in every run. The uint32_t arithmetic wraps by definition.
    for (uint32_t i = 0, state = 1; text.size() < (3u << 20); ++i) {
        state = state * 1103515245u + 12345u;
        text += "Line " + std::to_string(i) + " " + std::to_string(state) + (i % 7 ? "\r\n" : "\t\xB3\r\n");
    }
    Write("GLIMWORT.004", text);
    TToolResult r = Run(BOOKPACK_PATH, "--binary GLIMWORT.004");
    ASSERT_EQ(r.Code, 0) << r.Output;
    std::string back;
    ASSERT_EQ(dcl::Explode(Read("GLIMWORT.004"), back), dcl::dcOk);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, megabytes of them, on
    // a failure.
    EXPECT_TRUE(back == text);
    r = Run(BOOKPACK_PATH, "--expand GLIMWORT.004");
    ASSERT_EQ(r.Code, 0) << r.Output;
    EXPECT_TRUE(Read("GLIMWORT.004") == text);
}

// A disk that fills in the middle of a file: the target is never touched
// and nothing half-written stays, whichever program writes.
TEST_F(BookPack, AFullDiskLeavesNoHalfWrittenFile) {
    // A small file system of its own makes the disk fill up for real, without touching the one
    // that holds the sources.
    TTmpfsMount disk(Dir / "disk", "64k");
    ASSERT_TRUE(disk.Mounted);
    std::string text, help;
    // Both sources are far larger than the 64 KB disk, and the changing numbers compress so poorly
    // that the packed form does not fit either. Each 500 lines of help open a new topic: at i =
    // 1000 the line is ".topic T1000=2".
    for (uint32_t i = 0, state = 1; text.size() < 600000; ++i) {
        state = state * 1103515245u + 12345u;
        text += "Line " + std::to_string(state) + "\r\n";
        if (i % 500 == 0) help += ".topic T" + std::to_string(i) + "=" + std::to_string(i / 500) + "\n";
        help += "Words of help " + std::to_string(state) + ".\n";
    }
    std::string packed;
    ASSERT_EQ(dcl::Implode(text, dcl::dcBinary, 4096, packed), dcl::dcOk);
    Write("GLIMWORT.001", text);
    Write("packed.001", packed);
    Write("help.src", help);
    // An older file under the name that the second run writes to, so the test can see whether a
    // failed write harms it.
    Write("disk/GLIMWORT.001", "the old chapter\r\n");
    for (const auto& [program, args] : {std::pair{BOOKPACK_PATH, "--expand -o disk packed.001"},
                                        {BOOKPACK_PATH, "-o disk GLIMWORT.001"},
                                        {HELPC_PATH, "help.src disk/READER.HLP"}}) {
        SCOPED_TRACE(args);
        const TToolResult r = Run(program, args);
        EXPECT_EQ(r.Code, 1) << r.Output;
        EXPECT_NE(r.Output.find("No space left on device"), std::string::npos) << r.Output;
        EXPECT_EQ(Read("disk/GLIMWORT.001"), "the old chapter\r\n");
        // The old chapter must be the only entry, so neither a temporary file nor a partial result
        // remains.
        EXPECT_EQ(std::distance(fs::directory_iterator(disk.At), fs::directory_iterator()), 1);
    }
}

TEST_F(BookPack, AStopSignalTakesTheHalfWrittenFileAway) {
    {
        std::ofstream out(Dir / "GLIMWORT.001", std::ios::binary);
        // More than 20 MB of text gives the signal time to arrive while the program writes. The
        // product reaches about 4.75 billion, which a 32-bit int could not hold, hence the long.
        for (long i = 0; i < 600000; ++i) out << "Line " << i * 7919 % 1000003 << " of a chapter long enough\r\n";
    }
    const auto size = fs::file_size(Dir / "GLIMWORT.001");
    const auto entries = [&] { return std::distance(fs::directory_iterator(Dir), fs::directory_iterator()); };
    // All three rounds work on the same file, which is possible only because a stopped run leaves
    // it as it was.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(Dir.c_str()) != 0) _exit(127);
            execl(BOOKPACK_PATH, BOOKPACK_PATH, "GLIMWORT.001", static_cast<char*>(nullptr));
            _exit(127);
        }
        // One entry means that only the source is there. The loop waits up to two seconds for a
        // second one, so that the signal finds something to clean up.
        for (int i = 0; i < 1000 && entries() == 1; ++i) usleep(2000);   // its temporary file is there
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The program must die of the very signal it was sent, after removing its file, and not
        // end with an ordinary exit code. A run that finished before the signal fails here too.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "not stopped in time: " << status;
        EXPECT_EQ(entries(), 1) << "a temporary file was left";
        EXPECT_EQ(fs::file_size(Dir / "GLIMWORT.001"), size);
    }
}

}   // namespace

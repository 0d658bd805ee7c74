// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fault.h"
#include "platform/dos/process/endingsignals.h"
#include "tempdir.h"

namespace {

using Files = TTempDirTest;

// Runs TFile, Erase and ErrorFromErrno against real files, pipes, sockets and devices and compares
// the DOS codes they give. The tests open a TFile in one of three modes, work on it, and where
// contents matter read them back from disk, outside the class. Some change state of the whole
// process, such as standard input, signal handling or the descriptor limit; these put it back
// before they judge the results, so a failed check there does not leave it changed for the next
// test.
struct TOpenCase {
    const char* Name;
    dos::TOpenMode Mode;
    int Code;
};

TEST_F(Files, FailedOpensGiveTheirDosCodes) {
    WriteFile("file.txt", "x");
    std::filesystem::create_directory("adir");
    // A missing last part is file not found, while a missing part before it, or a file standing
    // where a directory should be, is path not found. A directory opened as a file is access
    // denied in each mode. The backslash separates parts as the slash does.
    const TOpenCase cases[] = {
        {"missing.txt", dos::omRead, dos::deFileNotFound},
        {"", dos::omRead, dos::deFileNotFound},
        {"nodir/missing.txt", dos::omRead, dos::dePathNotFound},
        {"nodir\\missing.txt", dos::omReadWrite, dos::dePathNotFound},
        {"nodir/new.txt", dos::omCreate, dos::dePathNotFound},
        {"file.txt/inner", dos::omRead, dos::dePathNotFound},
        {"adir", dos::omRead, dos::deAccessDenied},
        {"adir", dos::omReadWrite, dos::deAccessDenied},
        {"adir", dos::omCreate, dos::deAccessDenied},
    };
    for (const TOpenCase& c : cases) {
        dos::TFile f;
        EXPECT_EQ(f.Open(c.Name, c.Mode), c.Code) << c.Name << " mode " << c.Mode;
        EXPECT_FALSE(f.IsOpen()) << c.Name;
    }
}

TEST_F(Files, CreateWriteSeekReadAndSize) {
    dos::TFile f;
    ASSERT_EQ(f.Open("book.bmk", dos::omCreate), 0);
    ASSERT_EQ(f.Write("0123456789", 10), 0);
    int64_t size = -1;
    ASSERT_EQ(f.Size(size), 0);
    EXPECT_EQ(size, 10);
    ASSERT_EQ(f.Seek(4), 0);
    // Two bytes at offset 4 take the place of 45, so 0123456789 becomes 0123ab6789 and the length
    // stays 10.
    ASSERT_EQ(f.Write("ab", 2), 0);
    ASSERT_EQ(f.Seek(0), 0);
    char buf[16] = {};
    std::size_t done = 0;
    // The call asks for 16 bytes where 10 are left: done, not the code, tells how much came.
    ASSERT_EQ(f.Read(buf, sizeof buf, done), 0);   // the end of the file is no error
    EXPECT_EQ(std::string(buf, done), "0123ab6789");
    EXPECT_EQ(f.Seek(-1), dos::deInvalidFunction);
    ASSERT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadFile("book.bmk"), "0123ab6789");

    ASSERT_EQ(f.Open("book.bmk", dos::omCreate), 0);   // create empties it
    ASSERT_EQ(f.Size(size), 0);
    EXPECT_EQ(size, 0);
}

TEST_F(Files, ReadWriteModeKeepsTheContentsAndReadOnlyRefusesWrites) {
    WriteFile("rec", "abcdef");
    dos::TFile f;
    // This mode starts at offset 0 and cuts nothing off, so the two bytes written replace only ab.
    ASSERT_EQ(f.Open("rec", dos::omReadWrite), 0);
    ASSERT_EQ(f.Write("XY", 2), 0);
    ASSERT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadFile("rec"), "XYcdef");
    ASSERT_EQ(f.Open("rec", dos::omRead), 0);
    EXPECT_EQ(f.Write("Z", 1), dos::deAccessDenied);
    EXPECT_EQ(ReadFile("rec"), "XYcdef");
}

TEST_F(Files, RegularOnlyRefusesWhatIsNotAFileWithoutWaiting) {
    ASSERT_EQ(mkfifo("fifo", 0644), 0);   // no writer: a blocking open would wait for good
    // A link to a device shows that the refusal depends on what the name leads to.
    std::filesystem::create_symlink("/dev/zero", "zero");
    std::filesystem::create_directory("adir");
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A relative name fits sun_path, which holds only about a hundred bytes, however long the
    // temporary directory's own path is.
    std::strcpy(addr.sun_path, "sock");
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // FIFO names the same pipe in another case, so a name matched without regard to case is
    // refused too.
    for (const char* name : {"fifo", "FIFO", "zero", "/dev/null", "sock", "adir"}) {
        for (dos::TOpenMode mode : {dos::omRead, dos::omReadWrite, dos::omCreate}) {
            dos::TFile f;
            EXPECT_EQ(f.Open(name, mode, dos::fkRegularOnly), dos::deAccessDenied) << name << " mode " << mode;
            EXPECT_FALSE(f.IsOpen()) << name;
        }
    }
    close(sock);
    EXPECT_TRUE(std::filesystem::is_fifo("fifo"));   // a refused create empties and replaces nothing
}

TEST_F(Files, RegularOnlyOpensFilesAsUsual) {
    WriteFile("GLIMWORT.001", "text");
    dos::TFile f;
    ASSERT_EQ(f.Open("glimwort.001", dos::omRead, dos::fkRegularOnly), 0);
    // Opening without blocking is the usual way not to wait on a pipe, but the flag must not stay
    // on the handle, where it would change later reads.
    EXPECT_EQ(fcntl(f.Handle(), F_GETFL) & O_NONBLOCK, 0);
    char buf[8];
    std::size_t done = 0;
    ASSERT_EQ(f.Read(buf, sizeof buf, done), 0);
    EXPECT_EQ(std::string(buf, done), "text");
    // f is still open on the first file, so this also covers an Open on a file object already in
    // use.
    ASSERT_EQ(f.Open("new.bmk", dos::omCreate, dos::fkRegularOnly), 0);
    ASSERT_EQ(f.Write("x", 1), 0);
    ASSERT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadFile("new.bmk"), "x");
    EXPECT_EQ(f.Open("missing", dos::omRead, dos::fkRegularOnly), dos::deFileNotFound);
}

// Standard input is read through a copy of its own: closing the file leaves
// handle 0 open for whoever reads it next.
TEST_F(Files, StandardInputIsReadAndLeftOpen) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(write(pipeFds[1], "piped text", 10), 10);
    // With the write end closed, the read meets the end of the pipe after the text; left open, it
    // could wait for more.
    close(pipeFds[1]);
    const int saved = dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(dup2(pipeFds[0], STDIN_FILENO), STDIN_FILENO);
    close(pipeFds[0]);
    std::string got;
    // Results are kept in locals and judged only once the real standard input is back on handle 0.
    int opened = -1, closed = -1;
    {
        dos::TFile f;
        opened = f.OpenStandardInput();
        char buf[32];
        std::size_t done = 0;
        if (opened == 0 && f.Read(buf, sizeof buf, done) == 0) got.assign(buf, done);
        closed = f.Close();
    }
    // F_GETFD fails on a closed descriptor, so this finds out without reading whether closing f
    // took handle 0 with it.
    const bool stillOpen = fcntl(STDIN_FILENO, F_GETFD) >= 0;
    dup2(saved, STDIN_FILENO);
    close(saved);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(got, "piped text");   // to the end, as a file reads
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(stillOpen);
}

// A read that waits on a pipe nobody writes to ends when an ending signal
// comes while they are caught, so a program reading standard input can end.
TEST_F(Files, AnEndingSignalEndsAReadThatWaits) {
    const std::string fifo = Dir + "/quiet.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // On Linux, opening a pipe for both reading and writing does not wait for another side, so one
    // thread can do it. It also counts as a writer, which lets the Open below return and makes the
    // read find an empty pipe instead of its end.
    const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);   // a writer that never writes
    ASSERT_GE(writer, 0);
    dos::TFile f;
    ASSERT_EQ(f.Open(fifo, dos::omRead, dos::fkAny), 0);
    dos::CatchEndingSignals();
    std::atomic<bool> done{false};
    // Taken here, since inside the lambda it would name the stopper. The signal is aimed at this
    // thread because one sent to the whole process might be delivered to the other and leave the
    // read waiting.
    const pthread_t reader = pthread_self();
    std::thread stopper([&] {
        // Again and again, in case one comes before the read waits; after
        // two seconds the writer goes and the read ends at the end of the
        // pipe, so a fault fails the test and never hangs it.
        for (int i = 0; i < 40 && !done; ++i) {
            pthread_kill(reader, SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        close(writer);
    });
    char buf[16];
    std::size_t got = 0;
    const int code = f.Read(buf, sizeof buf, got);
    done = true;
    // Joined before the signals are released: a late SIGINT with its default action back would end
    // the test program.
    stopper.join();
    const int signal = dos::EndingSignal();
    dos::ReleaseEndingSignals();
    EXPECT_EQ(code, dos::deReadFault);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(signal, SIGINT);
}

TEST_F(Files, CallsOnAClosedFileAreInvalidHandles) {
    dos::TFile f;
    char c;
    std::size_t done = 7;
    int64_t size;
    EXPECT_EQ(f.Read(&c, 1, done), dos::deInvalidHandle);
    // The 7 is overwritten: a read that fails on a closed file still sets the count to zero.
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(f.Write("x", 1), dos::deInvalidHandle);
    EXPECT_EQ(f.Seek(0), dos::deInvalidHandle);
    EXPECT_EQ(f.Size(size), dos::deInvalidHandle);
    EXPECT_EQ(f.Close(), dos::deInvalidHandle);
}

TEST_F(Files, AFullDiskIsAWriteFault) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    dos::TFile f;
    // Each write to /dev/full fails with ENOSPC, as on a disk with no room, though opening it
    // works.
    ASSERT_EQ(f.Open("/dev/full", dos::omReadWrite), 0);
    EXPECT_EQ(f.Write("data", 4), dos::deWriteFault);
}

TEST_F(Files, AFailedReadIsAReadFault) {
    WriteFile("chapter", "text");
    dos::TFile f;
    ASSERT_EQ(f.Open("chapter", dos::omRead), 0);
    dos::InjectIoError(dos::ioRead, EIO);   // a disk error on a regular file
    char buf[4];
    std::size_t done;
    EXPECT_EQ(f.Read(buf, 4, done), dos::deReadFault);
    // The planted error is used up and the failed read moved nothing, so this one gets all four
    // bytes.
    EXPECT_EQ(f.Read(buf, 4, done), 0);
    EXPECT_EQ(done, 4u);
}

TEST_F(Files, TooManyOpenFiles) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    WriteFile("f", "");
    // 64 files against a limit of 32 must run out, however many descriptors the program already
    // holds. The file and the vector are made before the limit drops.
    std::vector<dos::TFile> files(64);
    rlimit low = saved;
    low.rlim_cur = 32;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    int code = 0;
    for (dos::TFile& f : files) {
        if ((code = f.Open("f", dos::omRead)) != 0) break;
    }
    // Put back before the check, because the files opened so far still hold the descriptors up to
    // the lowered limit.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(code, dos::deTooManyFiles);
}

TEST_F(Files, Erase) {
    WriteFile("GLIMWORT.BMK", "x");
    std::filesystem::create_directory("adir");
    // The lower-case name finds and removes the upper-case file; asked again, it finds nothing.
    EXPECT_EQ(dos::Erase("glimwort.bmk"), 0);
    EXPECT_FALSE(std::filesystem::exists("GLIMWORT.BMK"));
    EXPECT_EQ(dos::Erase("glimwort.bmk"), dos::deFileNotFound);
    EXPECT_EQ(dos::Erase("nodir/x"), dos::dePathNotFound);
    EXPECT_EQ(dos::Erase("adir"), dos::deAccessDenied);
}

TEST(ErrorFromErrno, CodesWithoutAPath) {
    // With no path to look at, ENOENT is always 2 here, whereas Open and Erase tell a missing
    // directory from a missing file. Different causes may share a code: EMFILE, the limit of the
    // process, and ENFILE, that of the system, are both 4.
    const std::pair<int, int> cases[] = {
        {0, 0},        {ENOTDIR, 3}, {EMFILE, 4},   {ENFILE, 4},  {EACCES, 5}, {EPERM, 5},
        {EISDIR, 5},   {EBADF, 6},   {ENOSPC, 101}, {EROFS, 150}, {EIO, 152},  {ENXIO, 152},
        {ENODEV, 152}, {EBUSY, 152}, {EPIPE, 152},  {EINVAL, 1},  {ENOENT, 2}, {EXDEV, 5},
    };
    for (auto [err, code] : cases) EXPECT_EQ(dos::ErrorFromErrno(err), code) << "errno " << err;
}

}   // namespace

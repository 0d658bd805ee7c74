#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fault.h"
#include "tempdir.h"

namespace {

using Files = TTempDirTest;

struct TOpenCase {
    const char* Name;
    dos::TOpenMode Mode;
    int Code;
};

TEST_F(Files, FailedOpensGiveTheirDosCodes) {
    WriteText("file.txt", "x");
    std::filesystem::create_directory("adir");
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
    ASSERT_EQ(f.Write("ab", 2), 0);
    ASSERT_EQ(f.Seek(0), 0);
    char buf[16] = {};
    std::size_t done = 0;
    ASSERT_EQ(f.Read(buf, sizeof buf, done), 0);   // the end of the file is no error
    EXPECT_EQ(std::string(buf, done), "0123ab6789");
    EXPECT_EQ(f.Seek(-1), dos::deInvalidFunction);
    ASSERT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadText("book.bmk"), "0123ab6789");

    ASSERT_EQ(f.Open("book.bmk", dos::omCreate), 0);   // create empties it
    ASSERT_EQ(f.Size(size), 0);
    EXPECT_EQ(size, 0);
}

TEST_F(Files, ReadWriteModeKeepsTheContentsAndReadOnlyRefusesWrites) {
    WriteText("rec", "abcdef");
    dos::TFile f;
    ASSERT_EQ(f.Open("rec", dos::omReadWrite), 0);
    ASSERT_EQ(f.Write("XY", 2), 0);
    ASSERT_EQ(f.Close(), 0);
    EXPECT_EQ(ReadText("rec"), "XYcdef");
    ASSERT_EQ(f.Open("rec", dos::omRead), 0);
    EXPECT_EQ(f.Write("Z", 1), dos::deAccessDenied);
    EXPECT_EQ(ReadText("rec"), "XYcdef");
}

TEST_F(Files, CallsOnAClosedFileAreInvalidHandles) {
    dos::TFile f;
    char c;
    std::size_t done = 7;
    int64_t size;
    EXPECT_EQ(f.Read(&c, 1, done), dos::deInvalidHandle);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(f.Write("x", 1), dos::deInvalidHandle);
    EXPECT_EQ(f.Seek(0), dos::deInvalidHandle);
    EXPECT_EQ(f.Size(size), dos::deInvalidHandle);
    EXPECT_EQ(f.Close(), dos::deInvalidHandle);
}

TEST_F(Files, AFullDiskIsAWriteFault) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    dos::TFile f;
    ASSERT_EQ(f.Open("/dev/full", dos::omReadWrite), 0);
    EXPECT_EQ(f.Write("data", 4), dos::deWriteFault);
}

TEST_F(Files, AFailedReadIsAReadFault) {
    WriteText("chapter", "text");
    dos::TFile f;
    ASSERT_EQ(f.Open("chapter", dos::omRead), 0);
    dos::InjectIoError(dos::ioRead, EIO);   // a disk error on a regular file
    char buf[4];
    std::size_t done;
    EXPECT_EQ(f.Read(buf, 4, done), dos::deReadFault);
    EXPECT_EQ(f.Read(buf, 4, done), 0);
    EXPECT_EQ(done, 4u);
}

TEST_F(Files, TooManyOpenFiles) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    WriteText("f", "");
    std::vector<dos::TFile> files(64);
    rlimit low = saved;
    low.rlim_cur = 32;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    int code = 0;
    for (dos::TFile& f : files) {
        if ((code = f.Open("f", dos::omRead)) != 0) break;
    }
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(code, dos::deTooManyFiles);
}

TEST_F(Files, Erase) {
    WriteText("GLIMWORT.BMK", "x");
    std::filesystem::create_directory("adir");
    EXPECT_EQ(dos::Erase("glimwort.bmk"), 0);
    EXPECT_FALSE(std::filesystem::exists("GLIMWORT.BMK"));
    EXPECT_EQ(dos::Erase("glimwort.bmk"), dos::deFileNotFound);
    EXPECT_EQ(dos::Erase("nodir/x"), dos::dePathNotFound);
    EXPECT_EQ(dos::Erase("adir"), dos::deAccessDenied);
}

TEST(ErrorFromErrno, CodesWithoutAPath) {
    const std::pair<int, int> cases[] = {
        {0, 0},       {ENOTDIR, 3},  {EMFILE, 4},   {ENFILE, 4}, {EACCES, 5}, {EPERM, 5},
        {EISDIR, 5},  {EBADF, 6},    {ENOSPC, 101}, {EROFS, 150}, {EIO, 152}, {ENXIO, 152},
        {ENODEV, 152}, {EBUSY, 152}, {EPIPE, 152},  {EINVAL, 1},  {ENOENT, 2}, {EXDEV, 5},
    };
    for (auto [err, code] : cases) EXPECT_EQ(dos::ErrorFromErrno(err), code) << "errno " << err;
}

}  // namespace

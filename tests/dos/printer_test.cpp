// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <vector>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/fault.h"
#include "platform/dos/printer.h"
#include "platform/pc/printer.h"
#include "tempdir.h"

namespace {

int Asked = 0;
int RetriesLeft = 0;

class Printer : public TTempDirTest {
protected:
    void SetUp() override {
        TTempDirTest::SetUp();
        Asked = 0;
        RetriesLeft = 0;
        dos::SetCriticalHandler([](std::string_view message) {
            EXPECT_EQ(message, "Printer write fault");
            ++Asked;
            return RetriesLeft-- > 0;
        });
    }
    void TearDown() override {
        Out.Close();
        dos::SetCriticalHandler(nullptr);
        dos::InjectIoError(dos::ioWrite, 0, 0);
        unsetenv("READER_LPT1");
        TTempDirTest::TearDown();
    }
    void Target(const std::string& value) { setenv("READER_LPT1", value.c_str(), 1); }
    dos::TPrinterOut Out;
};

const std::string Raw("head\f\r\n\x00\x1B\xFF", 10);

TEST_F(Printer, FileTargetTakesRawBytesAtOnceAndAppends) {
    WriteFile("lpt1.prn", "earlier|");
    Target(Dir + "/lpt1.prn");
    ASSERT_EQ(Out.Open(), 0);
    EXPECT_EQ(Out.Kind(), pc::ptFile);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x90);
    ASSERT_EQ(Out.Write(Raw), 0);
    EXPECT_EQ(ReadFile("lpt1.prn"), "earlier|" + Raw);   // nothing held back
    ASSERT_EQ(Out.Write("more"), 0);
    EXPECT_EQ(ReadFile("lpt1.prn"), "earlier|" + Raw + "more");
}

TEST_F(Printer, PipeIntoACommand) {
    Target("|cat > '" + Dir + "/piped.txt'");
    ASSERT_EQ(Out.Open(), 0);
    EXPECT_EQ(Out.Kind(), pc::ptPipe);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x90);
    ASSERT_EQ(Out.Write(Raw), 0);
    ASSERT_EQ(Out.Write("page 2\f"), 0);
    ASSERT_EQ(Out.Close(), 0);   // waits for the command
    EXPECT_EQ(ReadFile("piped.txt"), Raw + "page 2\f");
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x00);
}

TEST_F(Printer, ACommandThatHasEndedIsAWriteFault) {
    Target("|exec 0<&-");
    ASSERT_EQ(Out.Open(), 0);
    int code = 0;
    for (int i = 0; i < 500 && code == 0; ++i) {   // until the command has gone
        code = Out.Write("x");
        if (code == 0) usleep(10000);
    }
    EXPECT_EQ(code, dos::dePrinterWriteFault);
    EXPECT_EQ(Asked, 1);
}

// One command for each print job: started by the job's first byte, and
// given the end of its input and waited for at the job's end.
TEST_F(Printer, EachJobRunsTheCommandOnceWithItsOwnBytes) {
    Target("|cat > \"$(mktemp -p '" + Dir + "' job.XXXXXX)\"");
    ASSERT_EQ(Out.Open(), 0);
    EXPECT_EQ(Out.EndJob(), 0);   // a job that wrote nothing started nothing
    EXPECT_TRUE(std::filesystem::is_empty(Dir));
    std::set<std::string> jobs;
    for (const std::string job : {"first job\f\r\n", "second\r\n\f\r\n"}) {
        ASSERT_EQ(Out.Write(job.substr(0, 3)), 0);
        ASSERT_EQ(Out.Write(job.substr(3)), 0);
        ASSERT_EQ(Out.EndJob(), 0);   // the command has ended: its file is whole
        jobs.insert(job);
    }
    std::set<std::string> received;
    for (const auto& entry : std::filesystem::directory_iterator(Dir)) received.insert(ReadFile(entry.path()));
    EXPECT_EQ(received, jobs);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x90);   // still a printer between jobs
}

TEST_F(Printer, EndOfJobGivesTheCommandsExitCode) {
    for (const auto& [command, code] : std::vector<std::pair<std::string, int>>{
             {"cat >/dev/null; exit 3", 3}, {"cat >/dev/null", 0}, {"cat >/dev/null; kill -9 $$", 128 + 9}}) {
        Target("|" + command);
        ASSERT_EQ(Out.Open(), 0);
        EXPECT_EQ(Out.Command(), command);
        ASSERT_EQ(Out.Write("page\f"), 0) << command;
        EXPECT_EQ(Out.EndJob(), code) << command;
    }
}

// A command is started once a job: once it has gone, Retry starts nothing
// and asks again; the next job starts it anew.
TEST_F(Printer, RetryNeverStartsTheJobsCommandAgain) {
    Target("|echo run >> '" + Dir + "/runs'; exec 0<&-");
    ASSERT_EQ(Out.Open(), 0);
    for (int job = 1; job <= 2; ++job) {
        ASSERT_EQ(Out.StartJob(), 0);
        Asked = 0;
        RetriesLeft = 1;
        int code = 0;
        for (int i = 0; i < 500 && code == 0; ++i) {   // until the command has gone
            code = Out.Write("x");
            if (code == 0) usleep(10000);
        }
        EXPECT_EQ(code, dos::dePrinterWriteFault);
        EXPECT_EQ(Asked, 2) << "the fault, and again after the retry";
        EXPECT_EQ(Out.LastFault(), EPIPE);
        Out.AbandonJob();
        EXPECT_EQ(ReadFile("runs"), job == 1 ? "run\n" : "run\nrun\n");
    }
}

// A command that has taken the job but does not end once its input is
// closed is asked about after 10 s; Retry waits again, Cancel stops it.
TEST_F(Printer, ACommandThatDoesNotEndIsAskedAboutAndStoppedOnCancel) {
    static std::vector<std::string> messages;
    messages.clear();
    dos::SetCriticalHandler([](std::string_view message) {
        messages.emplace_back(message);
        return messages.size() == 1;   // Retry once, then Cancel
    });
    const std::string command = "cat >/dev/null; exec sleep 600";
    Target("|" + command);
    ASSERT_EQ(Out.Open(), 0);
    ASSERT_EQ(Out.StartJob(), 0);
    ASSERT_EQ(Out.Write("page\f"), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Out.EndJob(), 128 + SIGTERM);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(messages, std::vector<std::string>(2, "The printer target |" + command + " takes no data"));
    EXPECT_GE(waited, std::chrono::milliseconds(2 * dos::TPrinterOut::NoDataMs));
    EXPECT_LT(waited, std::chrono::milliseconds(2 * dos::TPrinterOut::NoDataMs + 3000));
}

TEST_F(Printer, RetryWritesWhatIsLeftAndCancelGives160) {
    Target("|cat > '" + Dir + "/out.prn'");
    ASSERT_EQ(Out.Open(), 0);
    dos::InjectIoError(dos::ioWrite, EIO);
    RetriesLeft = 1;
    EXPECT_EQ(Out.Write("line 1\r\n"), 0);
    dos::InjectIoError(dos::ioWrite, EBUSY, 2);
    RetriesLeft = 1;
    EXPECT_EQ(Out.Write("line 2\r\n"), dos::dePrinterWriteFault);
    EXPECT_EQ(Asked, 3);
    ASSERT_EQ(Out.Close(), 0);
    EXPECT_EQ(ReadFile("out.prn"), "line 1\r\n");
}

TEST_F(Printer, TargetsThatCannotOpenLeaveNoPrinter) {
    std::filesystem::create_directory("adir");
    struct TCase {
        std::string Value;
        int Code;
    };
    for (const TCase& c : {TCase{Dir + "/adir", dos::deAccessDenied}, TCase{Dir + "/nodir/lpt", dos::dePathNotFound}}) {
        Target(c.Value);
        EXPECT_EQ(Out.Open(), c.Code) << c.Value;
        EXPECT_EQ(Out.Kind(), pc::ptNone);
        EXPECT_EQ(pc::PrinterStatusByte(0), 0x00);
    }
    RetriesLeft = 1;   // retry tries the target again, still in vain
    EXPECT_EQ(Out.Write("x"), dos::dePrinterWriteFault);
    EXPECT_EQ(Asked, 2);
}

// Each job opens a target that is not open, so one mended since (a
// directory made, a FIFO given a reader) serves the next job; the open
// never waits for a FIFO's reader.
TEST_F(Printer, AJobOpensItsTargetAfreshAndSaysWhyNot) {
    std::filesystem::create_directory("adir");
    mkfifo("fifo", 0600);
    struct TCase {
        std::string Path;
        int Errno;
        std::string Mend;
    };
    for (const TCase& c :
         {TCase{"nodir/lpt", ENOENT, "mkdir nodir"}, TCase{"adir", EISDIR, "rmdir adir"}, TCase{"fifo", ENXIO, ""}}) {
        Target(Dir + "/" + c.Path);
        Out.Open();
        EXPECT_EQ(Out.StartJob(), c.Errno) << c.Path;
        EXPECT_EQ(Out.TargetName(), Dir + "/" + c.Path);
        EXPECT_EQ(Out.Kind(), pc::ptNone) << c.Path;
        int reader = -1;
        if (c.Mend.empty()) reader = open("fifo", O_RDONLY | O_NONBLOCK);
        else ASSERT_EQ(system(c.Mend.c_str()), 0);
        ASSERT_EQ(Out.StartJob(), 0) << c.Path;
        EXPECT_NE(Out.Kind(), pc::ptNone) << c.Path;
        ASSERT_EQ(Out.Write("job\f\r\n"), 0) << c.Path;
        if (reader >= 0) {
            char got[8] = {};
            EXPECT_EQ(read(reader, got, sizeof got), 6);
            close(reader);
        } else {
            EXPECT_EQ(ReadFile(c.Path), "job\f\r\n");
        }
        Out.Close();
    }
    EXPECT_EQ(Asked, 0);   // opening for a job never asks: the job reports it
}

// A full target (ENOSPC, a file's or a device's) is a printer fault: asked
// about, retried, and on Cancel the reason kept and the job given up, after
// which the next job opens the target anew.
TEST_F(Printer, AFullTargetIsAFaultAndTheNextJobOpensItAnew) {
    std::filesystem::create_symlink("/dev/full", "lpt");
    Target(Dir + "/lpt");
    ASSERT_EQ(Out.StartJob(), 0);
    EXPECT_EQ(Out.Kind(), pc::ptDevice);
    RetriesLeft = 1;
    EXPECT_EQ(Out.Write("line\r\n"), dos::dePrinterWriteFault);
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Out.LastFault(), ENOSPC);
    Out.AbandonJob();
    std::filesystem::remove("lpt");
    WriteFile("out.prn", "");
    std::filesystem::create_symlink(Dir + "/out.prn", "lpt");
    ASSERT_EQ(Out.StartJob(), 0);
    EXPECT_EQ(Out.Kind(), pc::ptFile);
    EXPECT_EQ(Out.Write("line\r\n"), 0);
    EXPECT_EQ(ReadFile("out.prn"), "line\r\n");
    // A file's own ENOSPC takes the same way.
    dos::InjectIoError(dos::ioWrite, ENOSPC);
    EXPECT_EQ(Out.Write("x"), dos::dePrinterWriteFault);
    EXPECT_EQ(Out.LastFault(), ENOSPC);
}

TEST_F(Printer, ADeviceThatIsNoPrinterPortTakesBytes) {
    Target("/dev/null");
    ASSERT_EQ(Out.Open(), 0);
    EXPECT_EQ(Out.Kind(), pc::ptDevice);
    EXPECT_EQ(pc::PrinterStatusByte(0), 0x90);
    EXPECT_EQ(Out.Write(Raw), 0);
}

}   // namespace

// SPDX-License-Identifier: MIT
// Printer targets that fail, at the start of a job or in its middle: each
// is reported in a box naming the target and the system's reason, the
// reader goes on, and once the target is mended the next job prints whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include "tests/harness/files.h"
#include "tests/print_e2e/printrun.h"

namespace fs = std::filesystem;

namespace {

// Runs one scenario for each fault: start a job, read the error box, mend the target, print again
// and compare. The first three faults show when the target is opened, the last two while data is
// being written, and those pass through a write fault prompt first. What the failed job left in
// the output is kept, so that the second job can be cut out and its first page number checked. The
// enumerators' order must match the names in FaultName, which are picked by index.
enum TFault { fMissingDirectory, fReadOnlyFile, fFifoWithoutReader, fFullDevice, fKilledCommand };

// Takes what is written into a FIFO into a file, once asked to.
class TFifoDrain {
public:
    // Keeps the paths alone: the object is built before the FIFO exists, and Begin opens it.
    TFifoDrain(fs::path fifo, fs::path out) : Fifo(std::move(fifo)), Out(std::move(out)) {}
    ~TFifoDrain() {
        Stop = true;
        // Not joinable when Begin was never called, as in every case but the FIFO one.
        if (Thread.joinable()) Thread.join();
    }
    // Opens the FIFO in the calling thread, so it already has a reader when Begin returns and the
    // next job can open it. O_NONBLOCK keeps this open from waiting for a writer.
    void Begin() {
        const int fd = open(Fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        Thread = std::thread([this, fd] {
            std::ofstream out(Out, std::ios::binary | std::ios::app);
            char buf[65536];
            while (!Stop) {
                pollfd p{fd, POLLIN, 0};
                poll(&p, 1, 20);
                const ssize_t n = read(fd, buf, sizeof buf);
                // Flushed at each read, so the test sees the bytes in the file without waiting for
                // the stream to close.
                if (n > 0) out.write(buf, n).flush();
                else usleep(1000);   // no writer yet: the FIFO reads as ended
            }
            close(fd);
        });
    }

private:
    fs::path Fifo, Out;
    std::atomic<bool> Stop{false};
    std::thread Thread;
};

// Drops leading and trailing spaces and turns each run of them into one: "  a   b " gives "a b".
// Text wrapped and padded in a box can then be compared with the plain message.
std::string Words(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

int FirstPage(const std::string& job) {
    const std::size_t at = job.find("Page Number: ");
    // The label is 13 characters long and the number is right-aligned in the 6 after it; stoi
    // skips the blanks, so "     7" gives 7. A job without a header gives -1.
    return at == std::string::npos ? -1 : std::stoi(job.substr(at + 13, 6));
}

class PrintFaults : public PrintRun, public ::testing::WithParamInterface<TFault> {
protected:
    // The text of the message box that holds head, its rows joined.
    std::string BoxText(const std::string& head) const {
        const auto at = Term().Find(head);
        if (at.Y < 0) return "";
        // Moves from the start of head to the box's right border, which bounds every row read
        // below.
        int right = at.X;
        while (right < Term().Cols() && Term().Cell(right, at.Y).Char != U'║') ++right;
        std::string text;
        for (int y = at.Y; y < Term().Rows(); ++y) {
            std::string row;
            for (int x = at.X; x < right; ++x) row += Term().Cell(x, y).Text;
            // The message ends at the first blank row or at the OK button, so a text with "OK" in
            // it would be cut short there.
            if (row.find("OK") != std::string::npos || row.find_first_not_of(' ') == std::string::npos) break;
            text += row + ' ';
        }
        return Words(text);
    }

    // Started as a user other than root, for whom a read-only file is one.
    void StartAsNobody(const std::vector<std::string>& env) {
        // The reader runs here as another user, who must be able to enter the directory and read
        // the book.
        fs::permissions(Dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        ASSERT_TRUE(Term().Start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", READER_PATH}, env,
                                 Dir.string()))
            << Term().Error();
        ASSERT_TRUE(Term().WaitForText("CopyRight Notice", 15000)) << Term().ScreenText();
        Term().SendKey(TKey::Enter);
        ASSERT_TRUE(Term().WaitForText("CHAPTER 0", 5000)) << Term().ScreenText();
        Term().WaitQuiet(100, 2000);
    }
};

TEST_P(PrintFaults, AreReportedAndTheNextJobPrintsWhole) {
    const TFault fault = GetParam();
    const int lines = fault == fKilledCommand ? 20000 : 70;   // the command dies well before the end
    WriteBook(1, lines);
    std::string target, reason, out = "out.prn";
    // Takes out.prn before the switch may change out; the FIFO case, which uses the drain, leaves
    // that name as it is.
    TFifoDrain drain(Dir / "lpt.fifo", Dir / out);
    switch (fault) {
    case fMissingDirectory:
        target = (Dir / "missing" / "out.prn").string();
        out = "missing/out.prn";
        reason = "No such file or directory";
        break;
    case fReadOnlyFile:
        target = (Dir / out).string();
        WriteFile(target, "");
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        reason = "Permission denied";
        break;
    case fFifoWithoutReader:
        target = (Dir / "lpt.fifo").string();
        // With no process reading the FIFO, a non-blocking open for writing fails with ENXIO,
        // whose text is the reason below.
        ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        reason = "No such device or address";
        break;
    case fFullDevice:
        target = (Dir / "lpt").string();
        // This device can be opened, but every write to it fails for want of space, so the fault
        // comes in the middle of the job.
        fs::create_symlink("/dev/full", target);
        reason = "No space left on device";
        break;
    case fKilledCommand:
        // The shell writes its process number and then becomes cat through exec, so the number in
        // cmd.pid is that of the process reading the pipe.
        target = "|echo $$ > '" + (Dir / "cmd.pid").string() + "'; exec cat >> '" + (Dir / out).string() + "'";
        reason = "Broken pipe";
        break;
    }
    const std::vector<std::string> env = {"READER_LPT1=" + target, "READER_LPT1_STATUS=" + StatusPath()};
    if (fault == fReadOnlyFile) StartAsNobody(env);
    else Start(env, "CHAPTER 0");

    Term().Send(Key::F(4));
    std::string message = "The printer target " + target + " cannot be opened: " + reason + ".";
    if (fault == fFullDevice || fault == fKilledCommand) {
        message = "Printing to the printer target " + target + " stopped: " + reason + ".";
        if (fault == fKilledCommand) {
            // Waits until the job is well under way. Each chapter has over 300000 bytes, so much
            // is still to be sent when the command is killed and a later write meets the broken
            // pipe.
            ASSERT_TRUE(
                Term().WaitFor([&] { return fs::exists(Dir / out) && fs::file_size(Dir / out) > 20000; }, 10000));
            std::ifstream pidFile(Dir / "cmd.pid");
            pid_t pid = 0;
            pidFile >> pid;
            // An unreadable file leaves pid at 0, and kill with 0 would signal the test's own
            // process group.
            ASSERT_GT(pid, 0);
            kill(pid, SIGKILL);
        }
        ASSERT_TRUE(Term().WaitForScreen("Printer write fault", 10000)) << Term().ScreenText();
        if (fault == fFullDevice) {   // Retry tries the same write again, in vain
            // The old box may still be on the screen, so a new one is recognised by its text in
            // output sent after this point.
            Term().ClearOutput();
            Term().SendKey(TKey::Enter);
            ASSERT_TRUE(Term().WaitFor([&] { return Term().Output().find("Printer write fault") != std::string::npos; },
                                       10000));
            ASSERT_TRUE(Term().WaitForScreen("Printer write fault", 10000)) << Term().ScreenText();
        }
        Term().SendKey(TKey::Esc);   // Cancel: the job ends, not the reader
    }
    // 18 characters, "The printer target" or "Printing to the pr": short enough to find on one row
    // of the box, while the whole message may wrap.
    const std::string head = message.substr(0, 18);
    ASSERT_TRUE(Term().WaitForScreen(head, 10000)) << Term().ScreenText();
    EXPECT_EQ(BoxText(head), message) << Term().ScreenText();
    EXPECT_FALSE(Term().ScreenContains("Printing in Progress"));
    ASSERT_TRUE(Dismiss(head));
    ASSERT_TRUE(SendAndWait(Key::F(9), "CHAPTER 1")) << Term().ScreenText();   // the reader goes on

    // What the failed job left behind, taken before the target is mended; the second job's bytes
    // come after it.
    const std::string before = fs::exists(Dir / out) ? Printed(out) : "";
    if (fault == fMissingDirectory || fault == fReadOnlyFile) {
        EXPECT_EQ(before, "") << "nothing sent, no form feed";
    }
    // The reader's environment was fixed at its start, so each repair keeps the target's name and
    // changes what is behind it. The killed command needs none, as the next job starts it anew.
    if (fault == fMissingDirectory) {
        fs::create_directory(Dir / "missing");
    } else if (fault == fReadOnlyFile) {
        fs::permissions(target, fs::perms::all);
    } else if (fault == fFifoWithoutReader) {
        drain.Begin();
    } else if (fault == fFullDevice) {
        fs::remove(target);
        fs::create_symlink(Dir / out, target);
        // Creates the file empty, so that it's there when its end is watched for.
        WriteFile(Dir / out, "");
    }
    ASSERT_TRUE(SendAndWait(Key::F(4), "Are You Done Printing", 15000)) << Term().ScreenText();
    Term().SendKey(TKey::Enter);
    ASSERT_TRUE(WaitJobEnd(out));
    // Works because the second job is appended: everything past the old length is its own.
    const std::string second = Printed(out).substr(before.size());
    // Page numbers run on from the pages the failed job sent whole.
    int sentPages = 0;
    // Counts the headers that arrived; ++at steps past the one just found, or the search would
    // find it for ever.
    for (std::size_t at = 0; (at = before.find("Page Number: ", at)) != std::string::npos; ++at) ++sentPages;
    const int page = FirstPage(second);
    if (fault == fKilledCommand) EXPECT_GT(page, sentPages);   // some were lost in the pipe with the command
    else EXPECT_EQ(page, 1 + sentPages);
    // Compared as a bool, since EXPECT_EQ would print both jobs on a mismatch, up to tens of
    // thousands of lines.
    EXPECT_TRUE(second == ExpectedJob({Dir / "GLIMWORT.000", Dir / "GLIMWORT.001"}, 0, page))
        << "the second job differs from the book printed whole from page " << page;
    if (fault == fKilledCommand) {
        EXPECT_GT(sentPages, 0);
        // Searches from the third byte before the end, so form feeds between pages don't count.
        // The wait for over 20000 bytes keeps size() - 3 from wrapping below zero.
        EXPECT_EQ(before.find("\f\r\n", before.size() - 3), std::string::npos);   // no closing form feed
    }
    Quit();
}

std::string FaultName(const ::testing::TestParamInfo<TFault>& info) {
    static const char* const names[] = {"MissingDirectory", "ReadOnlyFile", "FifoWithoutReader", "FullDevice",
                                        "KilledCommand"};
    return names[info.param];
}

// FaultName replaces the index at the end of each test's name, such as /ReadOnlyFile for /1.
// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrintFaults,
                         ::testing::Values(fMissingDirectory, fReadOnlyFile, fFifoWithoutReader, fFullDevice,
                                           fKilledCommand),
                         FaultName);

}   // namespace

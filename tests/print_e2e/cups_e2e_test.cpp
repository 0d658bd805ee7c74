// SPDX-License-Identifier: MIT
// Printing through a real spooler: a cupsd of the test's own (its
// configuration, spool and socket in a directory under the build tree),
// a raw queue whose device is an AppSocket printer on a loopback port, and
// on that port the test's own listener recording what the printer gets.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include "tests/harness/files.h"
#include "tests/harness/scratchdir.h"
#include "tests/print_e2e/printrun.h"

// Sends one book from the reader through lp and a private cupsd to a listener that plays the
// network printer, then compares the bytes received with the expected job. TSocketPrinter collects
// them on its own thread, while TCupsd writes the configuration, starts the daemon and waits until
// it answers. The printer must be listening before the queue is made, since the queue's device
// holds its port. Both helpers are locals of the test, so they are gone before TearDown removes
// the directory they worked in.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// The output of a command line, and its exit code.
std::pair<std::string, int> Shell(const std::string& command) {
    std::string out;
    // The error output is joined to the normal output, so a failing command's own message reaches
    // the assertion text.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return {"cannot run " + command, -1};
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    // A command ended by a signal gives -1, which can't be mistaken for an exit code, as those run
    // from 0 to 255.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// One connection's bytes, as an AppSocket printer takes them.
class TSocketPrinter {
public:
    // The port in the zeroed address is 0, which lets the system choose a free one; getsockname
    // then reads back which. If a step fails, Port stays 0 and the test stops on that.
    TSocketPrinter() {
        Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(Fd, 1) == 0 &&
            getsockname(Fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            Port = ntohs(a.sin_port);
        Thread = std::thread([this] { Serve(); });
    }
    // The order matters: Stop ends the loops in Serve within about one 20 ms poll, and the
    // listening socket is closed after the join because the thread still polls it until then.
    ~TSocketPrinter() {
        Stop = true;
        Thread.join();
        close(Fd);
    }
    int Port = 0;
    std::atomic<bool> Done{false};   // a connection came and was closed by the sender
    // Returns a copy made under the lock, as Serve may be appending at the same moment.
    std::string Bytes() {
        std::lock_guard<std::mutex> lock(Mutex);
        return Received;
    }

private:
    // Serves a single connection: first it waits for one, then reads until the sender closes. The
    // short polls let both loops notice Stop even when nothing arrives.
    void Serve() {
        int c = -1;
        while (!Stop && c < 0) {
            pollfd p{Fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) c = accept4(Fd, nullptr, nullptr, SOCK_CLOEXEC);
        }
        while (!Stop && c >= 0) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) break;
            // Taken after the read, so a caller of Bytes never waits for data from the network.
            std::lock_guard<std::mutex> lock(Mutex);
            Received.append(buf, static_cast<std::size_t>(n));
        }
        if (c >= 0) {
            close(c);
            // Set after the last append, so whoever sees Done true gets the whole job from Bytes.
            // A stop by the destructor doesn't count as a finished job.
            Done = !Stop;
        }
    }
    int Fd = -1;
    std::atomic<bool> Stop{false};
    std::mutex Mutex;
    std::string Received;
    std::thread Thread;
};

// A cupsd of our own, in the foreground, stopped by the destructor.
class TCupsd {
public:
    // "" when it answers on its socket, else why not.
    std::string Start(const fs::path& root) {
        Root = root;
        // The spooler's user (lp) runs the backend, which reads the spool.
        fs::permissions(Root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // The log directory has to exist before the spawn, whose file action creates cupsd.out but
        // no directories.
        for (const char* d : {"etc", "spool", "tmp", "cache", "state", "log"}) fs::create_directories(Root / d);
        Socket = (Root / "cups.sock").string();
        // Every operation is allowed without authentication, so lpadmin can add the queue with no
        // password prompt. Access goes through the socket file in the test's directory.
        WriteFile(Root / "etc/cupsd.conf", "Listen " + Socket +
                                               "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                               "    Allow all\n  </Limit>\n</Policy>\n");
        WriteFile(Root / "etc/cups-files.conf",
                  "ServerRoot " + (Root / "etc").string() + "\nRequestRoot " + (Root / "spool").string() +
                      "\nTempDir " + (Root / "tmp").string() + "\nCacheDir " + (Root / "cache").string() +
                      "\nStateDir " + (Root / "state").string() + "\nErrorLog " + (Root / "log/error_log").string() +
                      "\nAccessLog " + (Root / "log/access_log").string() + "\nPageLog " +
                      (Root / "log/page_log").string() + "\nPrintcap " + (Root / "printcap").string() +
                      "\nUser lp\nGroup lp\nSystemGroup root\n");
        // Named strings, because argv keeps pointers into them until the spawn.
        const std::string conf = (Root / "etc/cupsd.conf").string(), files = (Root / "etc/cups-files.conf").string();
        const char* argv[] = {"cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (Root / "log/cupsd.out").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // File actions run in the order added: standard output is already the log file here, so
        // standard error follows it there.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // Returns the error number itself instead of setting errno, hence strerror(err) below.
        const int err = posix_spawnp(&Pid, "cupsd", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (err != 0) {
            Pid = -1;
            return "cupsd cannot be run (" + std::string(strerror(err)) +
                   "): install the packages cups and cups-client";
        }
        // Set in the test's own process, so the lpstat and lpadmin run by Shell inherit it and
        // talk to this cupsd rather than the system's.
        setenv("CUPS_SERVER", Socket.c_str(), 1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            // An early end is noticed at once instead of after the 20 seconds. The child is reaped
            // by this call, so Pid is reset to keep the destructor from signalling a number that
            // may by then belong to another process.
            if (waitpid(Pid, &status, WNOHANG) == Pid) {
                Pid = -1;
                return "cupsd ended at start: " + Log();
            }
            // The socket file alone doesn't prove that requests are answered; lpstat -r succeeding
            // does.
            if (fs::exists(Socket) && Shell("lpstat -r").second == 0) return "";
            usleep(50000);
        }
        // Pid is kept here, so the destructor still stops the daemon that didn't answer.
        return "cupsd did not answer on " + Socket + ": " + Log();
    }
    ~TCupsd() {
        unsetenv("CUPS_SERVER");
        if (Pid <= 0) return;
        // Asks first and allows 100 x 50 ms, about 5 seconds, before SIGKILL. The last waitpid
        // blocks, so no zombie stays behind.
        kill(Pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
            usleep(50000);
        }
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
    // Either may be missing when cupsd ends at its start.
    std::string Log() const { return ReadFileIfAny(Root / "log/cupsd.out") + ReadFileIfAny(Root / "log/error_log"); }
    std::string Socket;

private:
    fs::path Root;
    pid_t Pid = -1;
};

class CupsRun : public PrintRun {
protected:
    void TearDown() override {
        PrintRun::TearDown();
        // With an error code, a failing removal doesn't throw out of TearDown.
        std::error_code ec;
        fs::remove_all(Root, ec);
    }
    fs::path Root;
};

TEST_F(CupsRun, PrintBookThroughASpoolerReachesTheNetworkPrinter) {
    Root = MakeScratchDir("cups-");
    ASSERT_FALSE(Root.empty());
    // Declared before cupsd and so destroyed after it: the spooler is stopped while its printer is
    // still listening.
    TSocketPrinter printer;
    ASSERT_NE(printer.Port, 0) << "no loopback port for the printer";
    TCupsd cupsd;
    const std::string why = cupsd.Start(Root);
    ASSERT_EQ(why, "") << "CUPS cannot be started";
    const std::string device = "socket://127.0.0.1:" + std::to_string(printer.Port);
    const auto [added, code] = Shell("lpadmin -p readerq -E -v " + device);
    ASSERT_EQ(code, 0) << added;

    WriteBook(4, 60);
    // The raw option passes the bytes through unfiltered, which the exact comparison below depends
    // on. The reader is given the socket in its own environment.
    StartPrinting("|lp -d readerq -o raw", "", {"CUPS_SERVER=" + cupsd.Socket});
    ASSERT_TRUE(SendAndWait(Key::F(4), "Are You Done Printing")) << Term().ScreenText();
    Term().SendKey(TKey::Enter);
    // The wait is long because the job still has to pass through lp, the spool and the backend
    // after the reader has handed it over.
    ASSERT_TRUE(Term().WaitFor([&] { return printer.Done.load(); }, 60000))
        << "the printer got " << printer.Bytes().size() << " bytes\n"
        << cupsd.Log();
    EXPECT_TRUE(Term().Running());   // delivered while the reader runs on
    std::vector<fs::path> files;
    for (int n = 0; n <= 4; ++n) files.push_back(Dir / ("GLIMWORT.00" + std::to_string(n)));
    EXPECT_EQ(printer.Bytes(), ExpectedJob(files, 0));
    std::string jobs;
    ASSERT_TRUE(Term().WaitFor(
        [&] {
            // The spool is new, so the first job is number 1. It's polled because the spooler may
            // list the job as completed a little after the connection closes.
            jobs = Shell("lpstat -W completed -o readerq").first;
            return jobs.find("readerq-1") != std::string::npos;
        },
        20000))
        << jobs;
    EXPECT_FALSE(Term().ScreenContains("ended with code"));
    Quit();
}

}   // namespace

// SPDX-License-Identifier: MIT
#include "tests/print_e2e/printrun.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "tests/harness/files.h"

namespace fs = std::filesystem;

namespace {

std::string Header(int page, int chapter) {
    char line[96];
    // An empty string padded to 40 makes the gap between the two fields. The line comes to 13 + 6
    // + 40 + 16 + 3 = 78 characters, within the buffer.
    snprintf(line, sizeof line, "Page Number: %6d%40sChapter Number: %3d", page, "", chapter);
    return std::string("\r\n\r\n") + line + "\r\n\r\n";
}

}   // namespace

void PrintRun::SetUp() {
    BookRun::SetUp();
    // The status file is written after this loop, which would otherwise delete it too.
    for (const auto& entry : fs::directory_iterator(Dir)) fs::remove(entry.path());
    Status("90h");
}

void PrintRun::WriteBook(int last, int lines, const fs::path& dir) const {
    for (int n = 0; n <= last; ++n) {
        char name[32];
        snprintf(name, sizeof name, "GLIMWORT.%03d", n);
        std::string text = "CHAPTER " + std::to_string(n) + "\r\n";
        for (int k = 2; k <= lines; ++k) text += "chapter " + std::to_string(n) + " line " + std::to_string(k) + "\r\n";
        WriteFile((dir.empty() ? Dir : dir) / name, text);
    }
}

void PrintRun::StartPrinting(const std::string& target, const std::string& status,
                             const std::vector<std::string>& env) {
    std::vector<std::string> all = {"READER_LPT1=" + (target.empty() ? (Dir / "lpt1.prn").string() : target),
                                    "READER_LPT1_STATUS=" + (status.empty() ? StatusPath() : status)};
    all.insert(all.end(), env.begin(), env.end());
    Start(all, "CHAPTER 0");
}

void PrintRun::Status(const std::string& text) const { WriteFile(Dir / "status", text + "\n"); }

std::string PrintRun::Printed(const std::string& name) const { return ReadFile(Dir / name); }

bool PrintRun::WaitJobEnd(const std::string& name, int ms) {
    return Term().WaitFor(
        [&] {
            const std::string bytes = ReadFileIfAny(Dir / name);   // none till the job begins
            return bytes.size() >= 3 && bytes.compare(bytes.size() - 3, 3, "\f\r\n") == 0;
        },
        ms);
}

std::string ExpectedJob(const std::vector<fs::path>& chapters, int firstChapter, int firstPage) {
    std::string bytes;
    int page = firstPage;
    int chapter = firstChapter;
    for (const fs::path& file : chapters) {
        const std::string text = ReadFile(file);
        bytes += Header(page++, chapter);
        int count = 0;
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            if (++count > 55) {
                bytes += "\f" + Header(page++, chapter);
                count = 1;
            }
            bytes += text.substr(start, end - start) + "\r\n";
        }
        ++chapter;
    }
    return bytes + "\f\r\n";
}

TStatusServer::TStatusServer(fs::path fifo, std::function<std::string(int)> answer)
    : Fifo(std::move(fifo)), Answer(std::move(answer)) {
    signal(SIGPIPE, SIG_IGN);   // a reader that has gone is an error of the write, not the end of the test
    fs::remove(Fifo);
    mkfifo(Fifo.c_str(), 0600);
    // Started last, since Run opens the FIFO made just above.
    Thread = std::thread([this] { Run(); });
}

TStatusServer::~TStatusServer() {
    Stop = true;
    Thread.join();
}

void TStatusServer::Run() {
    // The reader gives a FIFO a second to answer and takes silence for a
    // printer off line; on a loaded machine this thread could miss that
    // second and the test would count a read that never reached it. As root
    // it runs before the busy test processes (it only ever sleeps or waits).
    const sched_param first{sched_get_priority_min(SCHED_FIFO)};
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &first);
    while (!Stop) {
        // Succeeds once a reader has the FIFO open.
        const int fd = open(Fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            usleep(500);
            continue;
        }
        const std::string answer = Answer(Served + 1) + "\n";
        if (write(fd, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size())) {
            // Taken, or left by a reader that had already read its answer and went.
            for (bool readerGone = false; !Stop;) {
                int unread = 0;
                ioctl(fd, FIONREAD, &unread);
                if (unread == 0) {
                    ++Served;
                    break;
                }
                if (readerGone) break;
                pollfd p{fd, 0, 0};
                poll(&p, 1, 1);
                readerGone = (p.revents & POLLERR) != 0;   // what it read is counted above
            }
        }
        close(fd);
    }
}

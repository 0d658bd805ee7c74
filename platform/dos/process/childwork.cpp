/*
 * Forks a child for the work, then serves three things from one poll loop in the parent: the
 * message pipe, a signal pipe and the next tick's deadline. The child puts a length before each
 * message, and the parent gathers bytes until HandOn can cut off whole ones. End of file on the
 * message pipe means the work is over, and the child is then reaped for its code. The signal
 * handler finds its pipe through a global, so two calls must not overlap.
 */
#include "platform/dos/process/childwork.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace dos {

namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
int SignalWrite = -1;

// Runs as a signal handler, so it only calls the async-signal-safe write and keeps errno for the
// code it interrupted. The byte is the signal's number: SIGTERM arrives as 15.
void NoteSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = write(SignalWrite, &byte, 1);
    errno = saved;
}

void WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Stops the child's group and waits for it: SIGTERM, then SIGKILL when it
// has not gone within two seconds.
int StopGroup(pid_t pid) {
    killpg(pid, SIGTERM);
    int status = 0;
    // 200 rounds of 10 ms make the two seconds; the last round sends SIGKILL and then waits
    // without a limit.
    for (int waited = 0; waited < 200; ++waited) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) return status;
        usleep(10000);
        if (waited == 199) {
            killpg(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    killpg(pid, SIGKILL);   // what the child started and left behind
    return status;
}

// Takes the whole messages (a 4-byte length, then the bytes) off the front of buffer.
void HandOn(std::string& buffer, const std::function<void(std::string_view)>& onMessage) {
    std::size_t at = 0;
    while (buffer.size() - at >= 4) {
        uint32_t length = 0;
        std::memcpy(&length, buffer.data() + at, 4);
        // An incomplete message stays for the next read: with 7 bytes buffered and a length of 5,
        // only 3 of the 5 are there.
        if (buffer.size() - at - 4 < length) break;
        if (onMessage) onMessage(std::string_view(buffer).substr(at + 4, length));
        at += 4 + length;
    }
    // The views given to onMessage point into buffer, so they hold only during the call.
    buffer.erase(0, at);
}

}  // namespace

TChildResult RunInChild(const std::function<int(const TSendMessage& send)>& work,
                        const std::function<void(std::string_view message)>& onMessage,
                        const std::function<void()>& onTick, int tickMs, const std::string& tempDir) {
    TChildResult result;
    int messages[2], signals[2];
    if (pipe2(messages, O_CLOEXEC) != 0) return result.Error = std::strerror(errno), result;
    // Non-blocking, so that the loop can try a read in each round and the handler cannot hang on a
    // full pipe.
    if (pipe2(signals, O_CLOEXEC | O_NONBLOCK) != 0) {
        result.Error = std::strerror(errno);
        close(messages[0]);
        close(messages[1]);
        return result;
    }
    SignalWrite = signals[1];
    struct sigaction noting {}, old[4];
    noting.sa_handler = NoteSignal;
    sigemptyset(&noting.sa_mask);
    for (int i = 0; i < 4; ++i) sigaction(EndingSignals[i], &noting, &old[i]);

    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // The child must not note its signals in the pipe it shares with the parent.
        for (int i = 0; i < 4; ++i) sigaction(EndingSignals[i], &old[i], nullptr);
        close(messages[0]);
        setenv("TMPDIR", tempDir.c_str(), 1);
        const int out = messages[1];
        const int code = work([out](std::string_view m) {
            const uint32_t length = static_cast<uint32_t>(m.size());
            std::string frame(reinterpret_cast<const char*>(&length), 4);
            frame.append(m);
            WriteAll(out, frame.data(), frame.size());
        });
        // Skips the exit handlers and stdio buffers copied from the parent, which would otherwise
        // run or be flushed twice.
        _exit(code);
    }
    // While the parent held this end open, its read would never see end of file.
    close(messages[1]);
    if (pid < 0) {
        result.Error = std::strerror(errno);
    } else {
        setpgid(pid, pid);   // also here, so a signal right after the fork finds the group
        std::string buffer;
        auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(tickMs);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= next) {
                if (onTick) onTick();
                // Counted from now, so ticks missed during a slow callback are not made up.
                next = now + std::chrono::milliseconds(tickMs);
            }
            const int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count());
            pollfd fds[2] = {{messages[0], POLLIN, 0}, {signals[0], POLLIN, 0}};
            if (poll(fds, 2, wait < 0 ? 0 : wait) < 0 && errno != EINTR) break;
            unsigned char signal = 0;
            // Looked at before the messages: after a signal, those still in the pipe are dropped
            // and Code stays -1.
            if (read(signals[0], &signal, 1) == 1) {
                StopGroup(pid);
                result.Signal = signal;
                break;
            }
            if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            const ssize_t n = read(messages[0], chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                buffer.append(chunk, static_cast<std::size_t>(n));
                HandOn(buffer, onMessage);
                continue;
            }
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
    }
    close(messages[0]);
    // The old handlers return before the pipe closes, so NoteSignal cannot write to a closed
    // descriptor.
    for (int i = 0; i < 4; ++i) sigaction(EndingSignals[i], &old[i], nullptr);
    SignalWrite = -1;
    close(signals[0]);
    close(signals[1]);
    return result;
}

}  // namespace dos

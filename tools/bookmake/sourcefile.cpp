// SPDX-License-Identifier: MIT
#include "tools/bookmake/sourcefile.h"

#include <bzlib.h>
#include <fcntl.h>
#include <lzma.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include "platform/dos/process/endingsignals.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t Block = 256 * 1024;
// More text than the most a book holds (1000 chapters of 32,767 lines of
// 78 columns, with room for UTF-8): a file that expands past it is refused
// before it fills the disk.
constexpr uint64_t MostExpanded = uint64_t(8) << 30;

enum TPacking { pkNone, pkGzip, pkBzip2, pkXz };

TPacking PackingOf(std::string_view head) {
    if (head.substr(0, 2) == "\x1f\x8b") return pkGzip;
    if (head.substr(0, 3) == "BZh") return pkBzip2;
    if (head.substr(0, 6) == std::string_view("\xfd"
                                              "7zXZ\0",
                                              6))
        return pkXz;
    return pkNone;
}

const char* PackingName(TPacking p) { return p == pkGzip ? "gzip" : p == pkBzip2 ? "bzip2" : "xz"; }

// A descriptor closed with its owner.
struct TFd {
    explicit TFd(int fd = -1) : Fd(fd) {}
    ~TFd() {
        if (Fd >= 0) close(Fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Fd;
};

// Reads up to size bytes: 0 at the end, -1 with errno on a failure.
ssize_t ReadSome(int fd, char* buf, std::size_t size) {
    for (;;) {
        const ssize_t n = read(fd, buf, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Feeds the bytes of in, a block at a time, to one decoder of every kind:
// step(input, inputSize, output, outputRoom, used, made) returns 1 while
// the stream goes on, 0 at the end of one stream, -1 for damaged data.
class TExpander {
public:
    explicit TExpander(TPacking packing) : Packing(packing) {}
    ~TExpander() { End(); }
    TExpander(const TExpander&) = delete;
    TExpander& operator=(const TExpander&) = delete;

    // Expands in into out; "" on success, else why not.
    std::string Run(int in, int out) {
        std::string input(Block, '\0'), output(Block, '\0');
        bool begun = false, ended = false;   // ended: the last stream came to its end
        uint64_t total = 0;
        auto keep = [&](std::size_t made) {
            total += made;
            if (total > MostExpanded) return std::string("it expands to more than 8 GiB, more than a book holds");
            return WriteAll(out, output.data(), made) ? std::string() : std::string(std::strerror(errno));
        };
        for (;;) {
            if (dos::EndingSignal() != 0) return "stopped";
            const ssize_t got = ReadSome(in, input.data(), input.size());
            if (got < 0) return std::strerror(errno);
            if (got == 0) break;
            std::size_t at = 0;
            while (at < static_cast<std::size_t>(got)) {
                if (!begun || ended) {
                    // A stream after the last one: gzip and bzip2 members follow each other.
                    if (!Begin()) return "out of memory";
                    begun = true;
                }
                std::size_t used = 0, made = 0;
                const int r = Step(input.data() + at, static_cast<std::size_t>(got) - at, output.data(), output.size(),
                                   used, made);
                if (r < 0) return std::string("it is not whole ") + PackingName(Packing) + " data";
                if (const std::string why = keep(made); !why.empty()) return why;
                at += used;
                ended = r == 0;
                if (r > 0 && used == 0 && made == 0) break;   // the decoder waits for more input
            }
        }
        // Whatever the decoder still holds, then the end must have come.
        while (begun && !ended) {
            std::size_t used = 0, made = 0;
            const int r = Step(nullptr, 0, output.data(), output.size(), used, made);
            if (r < 0 || (r > 0 && made == 0)) return std::string("it is not whole ") + PackingName(Packing) + " data";
            if (const std::string why = keep(made); !why.empty()) return why;
            ended = r == 0;
        }
        return begun ? "" : "it is empty";
    }

private:
    bool Begin() {
        End();
        switch (Packing) {
        case pkGzip: Live = inflateInit2(&Z, 15 + 16) == Z_OK; break;
        case pkBzip2: Live = BZ2_bzDecompressInit(&B, 0, 0) == BZ_OK; break;
        default: Live = lzma_stream_decoder(&X, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK; break;
        }
        return Live;
    }
    void End() {
        if (!Live) return;
        switch (Packing) {
        case pkGzip:
            inflateEnd(&Z);
            Z = z_stream{};
            break;
        case pkBzip2:
            BZ2_bzDecompressEnd(&B);
            B = bz_stream{};
            break;
        default:
            lzma_end(&X);
            X = LZMA_STREAM_INIT;
            break;
        }
        Live = false;
    }
    int Step(const char* in, std::size_t inSize, char* out, std::size_t outSize, std::size_t& used, std::size_t& made) {
        switch (Packing) {
        case pkGzip: {
            Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
            Z.avail_in = static_cast<uInt>(inSize);
            Z.next_out = reinterpret_cast<Bytef*>(out);
            Z.avail_out = static_cast<uInt>(outSize);
            const int r = inflate(&Z, Z_NO_FLUSH);
            used = inSize - Z.avail_in;
            made = outSize - Z.avail_out;
            return r == Z_STREAM_END ? 0 : r == Z_OK || (r == Z_BUF_ERROR && inSize == 0) ? 1 : -1;
        }
        case pkBzip2: {
            B.next_in = const_cast<char*>(in);
            B.avail_in = static_cast<unsigned>(inSize);
            B.next_out = out;
            B.avail_out = static_cast<unsigned>(outSize);
            const int r = BZ2_bzDecompress(&B);
            used = inSize - B.avail_in;
            made = outSize - B.avail_out;
            return r == BZ_STREAM_END ? 0 : r == BZ_OK ? 1 : -1;
        }
        default: {
            X.next_in = reinterpret_cast<const uint8_t*>(in);
            X.avail_in = inSize;
            X.next_out = reinterpret_cast<uint8_t*>(out);
            X.avail_out = outSize;
            // The end of the input tells the concatenated decoder that no stream follows.
            const lzma_ret r = lzma_code(&X, inSize == 0 ? LZMA_FINISH : LZMA_RUN);
            used = inSize - X.avail_in;
            made = outSize - X.avail_out;
            return r == LZMA_STREAM_END ? 0 : r == LZMA_OK || r == LZMA_BUF_ERROR ? 1 : -1;
        }
        }
    }

    TPacking Packing;
    bool Live = false;
    z_stream Z{};
    bz_stream B{};
    lzma_stream X = LZMA_STREAM_INIT;
};

// The name without the compression's suffix: manual.html.gz gives manual.html.
std::string Unpacked(const std::string& name) {
    for (const char* suffix : {".gz", ".bz2", ".xz"}) {
        const std::size_t n = std::strlen(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) return name.substr(0, name.size() - n);
    }
    return name;
}

}   // namespace

TSourceFile::~TSourceFile() {
    if (Scratch.empty()) return;
    std::error_code ec;
    fs::remove_all(Scratch, ec);
}

bool TSourceFile::Open(const std::string& name, std::string& error) {
    const bool piped = name == "-";
    Display = piped ? "standard input" : name;
    Kind = piped ? "" : name;
    ReadPath = name;
    auto fail = [&](const std::string& why) {
        error = "cannot read " + Display + ": " + why;
        return false;
    };
    auto makeScratch = [&]() {
        const char* tmp = std::getenv("TMPDIR");
        std::string dir = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/bookmake-XXXXXX";
        if (!mkdtemp(dir.data())) return false;
        Scratch = dir;
        return true;
    };
    auto create = [&](const char* file) {
        return open((Scratch + "/" + file).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    };
    if (piped) {
        if (!makeScratch()) return fail(std::string("cannot make a scratch directory: ") + std::strerror(errno));
        TFd out(create("stdin"));
        if (out.Fd < 0) return fail(std::strerror(errno));
        std::string block(Block, '\0');
        for (;;) {
            if (dos::EndingSignal() != 0) return error = "stopped", false;
            const ssize_t got = ReadSome(0, block.data(), block.size());
            if (got < 0) return fail(std::strerror(errno));
            if (got == 0) break;
            if (!WriteAll(out.Fd, block.data(), static_cast<std::size_t>(got)))
                return fail(std::string("cannot keep it: ") + std::strerror(errno));
        }
        ReadPath = Scratch + "/stdin";
    }
    // Only a regular file, and no open waits (a FIFO without a writer).
    TFd in(open(ReadPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (in.Fd < 0 || fstat(in.Fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    char head[6] = {};
    const ssize_t got = ReadSome(in.Fd, head, sizeof head);
    if (got < 0) return fail(std::strerror(errno));
    const TPacking packing = PackingOf(std::string_view(head, static_cast<std::size_t>(got)));
    if (packing == pkNone) return true;
    if (lseek(in.Fd, 0, SEEK_SET) < 0) return fail(std::strerror(errno));
    if (Scratch.empty() && !makeScratch())
        return fail(std::string("cannot make a scratch directory: ") + std::strerror(errno));
    TFd out(create("expanded"));
    if (out.Fd < 0) return fail(std::strerror(errno));
    TExpander expander(packing);
    if (const std::string why = expander.Run(in.Fd, out.Fd); !why.empty())
        return why == "stopped" ? (error = why, false) : fail(why);
    ReadPath = Scratch + "/expanded";
    Kind = Unpacked(Kind);
    return true;
}

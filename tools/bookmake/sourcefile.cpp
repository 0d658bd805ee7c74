// SPDX-License-Identifier: MIT
#include "tools/bookmake/sourcefile.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include "platform/dos/cachedir.h"
#include "platform/dos/dos.h"
#include "platform/dos/process/endingsignals.h"
#include "tools/common/toolfiles.h"

namespace fs = std::filesystem;

namespace {

// Settles which file on disk is read: the named one, a copy of standard input, or an expanded copy
// of either. TSourceFile::Open copies piped input first and only then looks at the first bytes, so
// both kinds of input take the same way through PackingOf and TExpander. TExpander puts three
// libraries behind one step that reports bytes used and made. ReadPath moves to a copy only once
// that copy is complete, and both copies share the directory Scratch.
constexpr std::size_t Block = 256 * 1024;
// More text than the most a book holds (1000 chapters of 32,767 lines of
// 78 columns, with room for UTF-8): a file that expands past it is refused
// before it fills the disk.
constexpr uint64_t MostExpanded = uint64_t(8) << 30;

enum TPacking { pkNone, pkGzip, pkBzip2, pkXz };

// A head shorter than a mark does not match it, since substr stops at the end; an empty file is
// thus pkNone.
TPacking PackingOf(std::string_view head) {
    if (head.substr(0, 2) == "\x1f\x8b") return pkGzip;
    if (head.substr(0, 3) == "BZh") return pkBzip2;
    // The length is given because the mark ends in a zero byte: as a C string it would have 5
    // characters and never equal 6 bytes of head. The literal is split so that the 7 is not read
    // as another hex digit.
    if (head.substr(0, 6) == std::string_view("\xfd"
                                              "7zXZ\0",
                                              6))
        return pkXz;
    return pkNone;
}

const char* PackingName(TPacking p) { return p == pkGzip ? "gzip" : p == pkBzip2 ? "bzip2" : "xz"; }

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
    std::string Run(dos::TFile& in, dos::TFile& out) {
        std::string input(Block, '\0'), output(Block, '\0');
        bool begun = false, ended = false;   // ended: the last stream came to its end
        uint64_t total = 0;
        // The total runs over all streams of a file and is tested before the write, so the block
        // that crosses the limit never reaches the disk.
        auto keep = [&](std::size_t made) {
            total += made;
            if (total > MostExpanded) return std::string("it expands to more than 8 GiB, more than a book holds");
            return out.Write(output.data(), made) == dos::deOk ? std::string() : dos::LastErrorText();
        };
        for (;;) {
            // Open compares with this very word to pass a stop on without "cannot read", so the
            // two must change together.
            if (dos::EndingSignal() != 0) return "stopped";
            std::size_t got = 0;
            if (in.Read(input.data(), input.size(), got) != dos::deOk) return dos::LastErrorText();
            if (got == 0) break;
            std::size_t at = 0;
            while (at < got) {
                // A new decoder is opened only when bytes are left after an end; a file that stops
                // there keeps ended true and skips the loop below.
                if (!begun || ended) {
                    // A stream after the last one: gzip and bzip2 members follow each other.
                    if (!Begin()) return "out of memory";
                    begun = true;
                }
                std::size_t used = 0, made = 0;
                const int r = Step(input.data() + at, got - at, output.data(), output.size(), used, made);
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
            // With no input left, a step that makes nothing and does not end never will: the data
            // was cut short, and without this test the loop would not stop.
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
        // 15 is zlib's largest window; the added 16 makes it expect a gzip header and trailer.
        case pkGzip: Live = inflateInit2(&Z, 15 + 16) == Z_OK; break;
        case pkBzip2: Live = BZ2_bzDecompressInit(&B, 0, 0) == BZ_OK; break;
        // UINT64_MAX sets no memory limit. LZMA_CONCATENATED goes from stream to stream by itself,
        // so for xz the end comes only in Run's last loop, where Step passes LZMA_FINISH.
        default: Live = lzma_stream_decoder(&X, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK; break;
        }
        return Live;
    }
    // Each struct returns to its initial state, because the next Begin hands it to an init call
    // that reads its allocator fields. Live makes a second call do nothing.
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
    // The counts come from what the library left over: of 262,144 bytes given with 1,000 still in
    // avail_in, used is 261,144. The narrowing casts hold because Run passes at most Block bytes.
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
            // Z_BUF_ERROR means no progress was possible. Without input it gives 1 with nothing
            // made, which Run takes as data cut short.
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
    // At most one suffix goes, whichever packing was found: a.gz.bz2 becomes a.gz. A name that is
    // only the suffix stays whole.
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
    // The error_code form keeps a file system failure from throwing out of the destructor.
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
    auto makeScratch = [&](std::string& why) {
        // A TMPDIR that is unset, empty or relative gives way to /tmp.
        const char* tmp = std::getenv("TMPDIR");
        return dos::MakeScratchDirectory(std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/bookmake-", Scratch, why);
    };
    auto create = [&](dos::TFile& file, const char* name) {
        return file.Open(Scratch + "/" + name, dos::omCreate, dos::fkRegularOnly) == dos::deOk;
    };
    std::string why;
    if (piped) {
        if (!makeScratch(why)) return fail(why);
        dos::TFile in, out;
        if (in.OpenStandardInput() != dos::deOk || !create(out, "stdin")) return fail(dos::LastErrorText());
        std::string block(Block, '\0');
        // A short read ends the copy, so the loop counts on Read filling the block while more is
        // to come. 600,000 bytes take reads of 262,144, 262,144 and 75,712; an exact multiple of
        // the block takes one more read of 0.
        for (std::size_t got = block.size(); got == block.size();) {
            if (dos::EndingSignal() != 0) return error = "stopped", false;
            if (in.Read(block.data(), block.size(), got) != dos::deOk) return fail(dos::LastErrorText());
            if (out.Write(block.data(), got) != dos::deOk) return fail("cannot keep it: " + dos::LastErrorText());
        }
        ReadPath = Scratch + "/stdin";
    }
    dos::TFile in;
    if (!OpenToolInput(in, ReadPath, error, Display)) return false;
    char head[6] = {};
    std::size_t got = 0;
    if (in.Read(head, sizeof head, got) != dos::deOk) return fail(dos::LastErrorText());
    const TPacking packing = PackingOf(std::string_view(head, got));
    if (packing == pkNone) return true;
    if (in.Seek(0) != dos::deOk) return fail(dos::LastErrorText());
    // Piped input has its directory already; a second would replace the name in Scratch and leave
    // the first behind.
    if (Scratch.empty() && !makeScratch(why)) return fail(why);
    dos::TFile out;
    if (!create(out, "expanded")) return fail(dos::LastErrorText());
    TExpander expander(packing);
    if (const std::string failure = expander.Run(in, out); !failure.empty())
        return failure == "stopped" ? (error = failure, false) : fail(failure);
    ReadPath = Scratch + "/expanded";
    Kind = Unpacked(Kind);
    return true;
}

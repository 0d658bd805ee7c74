// SPDX-License-Identifier: MIT
// The whole-book search on any bytes, in one thread and in three: a
// chapter given twice (chapters 0 and 1), plain or compressed,
// optionally behind padding that puts the 64 KiB block seam inside the
// bytes, the bytes given again and again so that hits may pass the listed
// thousand; its hits (line, column, text) and their count must be those of
// the plain text-rule reading with every place of every line compared.
//   byte 0: bit 0 match case, bit 1 compressed, bit 2 padded, bits 3-7 the
//           length of the text less one; byte 1: where in the bytes the
//           text is taken from; byte 2: where the seam falls in them;
//           byte 3: how many times the bytes are given again (up to 256 KB).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/patchblock.h"
#include "book/search/booksearch.h"
#include "platform/text/casefold.h"
#include "platform/text/unicode.h"
#include "platform/dcl/dcl.h"
#include "tests/fuzz/plainlines.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// The first place of text in line, every place compared.
std::size_t PlainFind(const std::string& line, const std::string& text, bool matchCase) {
    auto key = [&](char c) { return matchCase ? static_cast<uint8_t>(c) : FoldCase(static_cast<uint8_t>(c)); };
    for (std::size_t at = 0; at + text.size() <= line.size(); ++at) {
        std::size_t i = 0;
        while (i < text.size() && key(line[at + i]) == key(text[i])) ++i;
        if (i == text.size()) return at;
    }
    return std::string::npos;
}

// A directory of its own for the chapter, the current one from the first
// input on, gone at exit (its name outlives every destructor).
fs::path BookDir;

void EnterBookDir() {
    static const bool entered = [] {
        BookDir = MakeScratchDir("booksearch-fuzz-");
        if (BookDir.empty() || chdir(BookDir.c_str()) != 0) std::abort();
        std::atexit([] { fs::remove_all(BookDir); });
        return true;
    }();
    (void)entered;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const bool matchCase = data[0] & 1, compressed = data[0] & 2, padded = data[0] & 4;
    const std::string body(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::string text = body.substr(data[1] % body.size(), 1 + (data[0] >> 3));
    // Code page 437 bytes compared as bytes: a text of UTF-8 characters is
    // the typed text's own form, and a chapter that opens with the UTF-8
    // mark is matched by characters, both with other fuzz targets.
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if ((!ascii && utext::IsValidUtf8(text)) || body.starts_with(utext::ByteOrderMark)) return 0;
    std::string chapter;
    if (padded) {
        const std::size_t pad = 64 * 1024 - data[2];
        while (chapter.size() < pad) chapter += "ab\r\n";
        chapter.resize(pad);
    }
    for (std::size_t n = 0; n <= data[3] && chapter.size() < 256 * 1024; ++n) chapter += body;

    // The chapter twice, as chapters 0 and 1: the second's hits are listed
    // only as far as the first leaves room.
    std::vector<TBookHit> expected;
    const std::vector<std::string> lines = PlainLines(reinterpret_cast<const uint8_t*>(chapter.data()), chapter.size());
    for (int16_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (const std::size_t at = PlainFind(lines[i], text, matchCase); at != std::string::npos)
                expected.push_back({c, static_cast<int>(i), at, lines[i], text.size()});

    std::string bytes = chapter;
    if (compressed && dcl::Implode(chapter, dcl::dcAscii, 1024, bytes) != dcl::dcOk) std::abort();
    EnterBookDir();
    for (const char* name : {"GLIMWORT.000", "GLIMWORT.001"})
        std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
    CompressedChapters = compressed;
    // In one thread, then in three: the same hits, the same count.
    for (int threads : {1, 3}) {
        const TBookSearch s = SearchBook(
            text, matchCase, [](const TBookSearch&) { return true; }, threads);
        if (s.Hits.size() + static_cast<std::size_t>(s.More) != expected.size() || s.Chapter != 2 || s.Stopped)
            __builtin_trap();
        for (std::size_t i = 0; i < s.Hits.size(); ++i) {
            const TBookHit &got = s.Hits[i], &want = expected[i];
            if (got.Chapter != want.Chapter || got.Line != want.Line || got.Col != want.Col ||
                got.Length != want.Length || got.Text != want.Text)
                __builtin_trap();
        }
    }
    CompressedChapters = 0;
    return 0;
}

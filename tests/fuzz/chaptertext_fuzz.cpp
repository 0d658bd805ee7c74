// SPDX-License-Identifier: MIT
// The chapter text splitter on any bytes, fed in blocks of varying sizes
// (the first byte chooses them), and the line list's own reading of a file
// of those bytes, in blocks of a size the same byte chooses: the lines of
// both must be exactly those of the text rules, taken one byte at a time by
// the plain reading.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "book/text/linecollection.h"
#include "book/text/textlines.h"
#include "platform/dos/dos.h"
#include "platform/text/unicode.h"
#include "tests/fuzz/plainlines.h"

namespace {

struct TCollect : TLineSink {
    std::vector<std::string> Lines;
    bool Line(std::string_view text) override {
        Lines.emplace_back(text);
        return true;
    }
};

// The lines ReadText gives for the bytes, read from a file in memory;
// tooLong tells that it stopped at MaxChapterLines.
std::vector<std::string> ReadThroughTheList(const uint8_t* p, std::size_t n, std::size_t blockSize, bool& tooLong) {
    static const int fd = memfd_create("chapter", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, p, n, 0) != static_cast<ssize_t>(n)) __builtin_trap();
    dos::TFile file;
    if (file.Open("/proc/self/fd/" + std::to_string(fd), dos::omRead) != 0) __builtin_trap();
    TLineCollection lines(5, 5, blockSize);
    const TTextRead read = lines.ReadText(file);
    if (read.Error != 0) __builtin_trap();
    std::vector<std::string> got;
    std::size_t longest = 0;
    for (int i = 0; i < lines.Count; ++i) {
        got.emplace_back(lines.LineAt(i));
        if ((lines.At(i) == nullptr) != got.back().empty()) __builtin_trap();   // empty lines are null items
        longest =
            std::max(longest, lines.Utf8 ? static_cast<std::size_t>(utext::Columns(got.back())) : got.back().size());
    }
    if (read.Longest != static_cast<int>(longest)) __builtin_trap();
    tooLong = read.TooLong;
    return got;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = 1 + data[0] % 97;
    const uint8_t* text = data + 1;
    const std::size_t n = size - 1;
    TCollect got;
    TLineSplitter splitter(got);
    for (std::size_t at = 0; at < n; at += step) {
        const std::size_t count = at + step <= n ? step : n - at;
        if (!splitter.Feed(reinterpret_cast<const char*>(text + at), count)) break;
    }
    splitter.Finish();
    std::vector<std::string> expected = PlainLines(text, n);
    if (got.Lines != expected) __builtin_trap();
    const bool over = expected.size() > static_cast<std::size_t>(MaxChapterLines);
    if (over) expected.resize(MaxChapterLines);
    bool tooLong = false;
    const std::size_t blockSize = TLineCollection::MinBlockSize + data[0] * 7u % 600;
    if (ReadThroughTheList(text, n, blockSize, tooLong) != expected || tooLong != over) __builtin_trap();
    return 0;
}

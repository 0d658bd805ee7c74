// SPDX-License-Identifier: MIT
// The chapter text rules on UTF-8 chapters: any bytes after the UTF-8 mark
// (invalid sequences, overlong forms, lone surrogates, a letter with a
// thousand marks), fed to the splitter in blocks of varying sizes (the
// first byte chooses them) and read by the line list from a file in blocks
// of a size the same byte chooses. Both must give the lines of the plain
// reading; no line may be wider than 255 columns or hold more bytes than a
// UTF-8 line keeps, and every invalid byte stands for one U+FFFD of one
// column.
#include <sys/mman.h>
#include <unistd.h>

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
    bool Utf8 = false;
    bool Line(std::string_view text) override {
        Lines.emplace_back(text);
        return true;
    }
    void Utf8Text() override { Utf8 = true; }
};

void CheckLine(std::string_view line) {
    if (line.size() > static_cast<std::size_t>(MaxUtf8LineBytes)) __builtin_trap();
    if (utext::Columns(line) > MaxLineLength || utext::FitColumns(line, MaxLineLength) != line.size()) __builtin_trap();
    for (std::size_t at = 0; at < line.size();) {
        const utext::TDecoded d = utext::Decode(line, at);
        if (!d.Valid && (d.Char != utext::Replacement || d.Length != 1)) __builtin_trap();
        at += d.Length;
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = 1 + data[0] % 97;
    std::string text(utext::ByteOrderMark);
    text.append(reinterpret_cast<const char*>(data + 1), size - 1);
    TCollect got;
    TLineSplitter splitter(got);
    for (std::size_t at = 0; at < text.size(); at += step)
        if (!splitter.Feed(text.data() + at, std::min(step, text.size() - at))) break;
    splitter.Finish();
    bool utf8 = false;
    std::vector<std::string> expected = PlainLines(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &utf8);
    if (!utf8 || !got.Utf8 || got.Lines != expected) __builtin_trap();
    for (const std::string& line : got.Lines) CheckLine(line);

    static const int fd = memfd_create("utf8chapter", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        __builtin_trap();
    dos::TFile file;
    if (file.Open("/proc/self/fd/" + std::to_string(fd), dos::omRead) != 0) __builtin_trap();
    TLineCollection lines(5, 5, TLineCollection::MinBlockSize + data[0] * 7u % 600);
    const TTextRead read = lines.ReadText(file);
    if (read.Error != 0 || !lines.Utf8) __builtin_trap();
    if (expected.size() > static_cast<std::size_t>(MaxChapterLines)) expected.resize(MaxChapterLines);
    if (lines.Count != static_cast<int>(expected.size())) __builtin_trap();
    int longest = 0;
    for (int i = 0; i < lines.Count; ++i) {
        if (lines.LineAt(i) != expected[static_cast<std::size_t>(i)]) __builtin_trap();
        longest = std::max(longest, utext::Columns(lines.LineAt(i)));
    }
    if (read.Longest != longest) __builtin_trap();
    return 0;
}

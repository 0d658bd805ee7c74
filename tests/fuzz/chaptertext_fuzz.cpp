// The chapter text splitter on any bytes, fed in blocks of varying sizes
// (the first byte chooses them): its lines must be exactly those of the
// text rules, taken one byte at a time by the plain reading below.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "book/textlines.h"

namespace {

struct TCollect : TLineSink {
    std::vector<std::string> Lines;
    bool Line(std::string_view text) override {
        Lines.emplace_back(text);
        return true;
    }
};

// The rules as written: CR ends a line and an LF right after it belongs to
// the line end; Ctrl-Z or the end ends the text; a line keeps 255 characters.
std::vector<std::string> Reference(const uint8_t* p, std::size_t n) {
    std::vector<std::string> lines;
    std::string line;
    bool inLine = false, afterCR = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(p[i]);
        if (afterCR) {
            afterCR = false;
            if (c == '\n') continue;
        }
        if (c == '\x1A') break;
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
            inLine = false;
            afterCR = true;
            continue;
        }
        inLine = true;
        if (line.size() < 255) line += c;
    }
    if (inLine) lines.push_back(line);
    return lines;
}

}  // namespace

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
    if (got.Lines != Reference(text, n)) __builtin_trap();
    return 0;
}

// The chapter text splitter on any bytes, fed in blocks of varying sizes
// (the first byte chooses them): its lines must be exactly those of the
// text rules, taken one byte at a time by the plain reading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "book/textlines.h"
#include "tests/fuzz/plainlines.h"

namespace {

struct TCollect : TLineSink {
    std::vector<std::string> Lines;
    bool Line(std::string_view text) override {
        Lines.emplace_back(text);
        return true;
    }
};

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
    if (got.Lines != PlainLines(text, n)) __builtin_trap();
    return 0;
}

#include "book/textsearch.h"
#include <algorithm>
#include <array>

namespace {

constexpr std::array<uint8_t, 256> MakeFoldTable() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<uint8_t>(c - 'A' + 'a');
    // The capitals of code page 437 and their small letters.
    constexpr uint8_t pairs[][2] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
                                    {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}};
    for (const auto& p : pairs) t[p[0]] = p[1];
    return t;
}
constexpr std::array<uint8_t, 256> kFold = MakeFoldTable();

bool SameAt(std::string_view line, std::size_t at, std::string_view text, bool matchCase) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto a = static_cast<uint8_t>(line[at + i]), b = static_cast<uint8_t>(text[i]);
        if (a != b && (matchCase || kFold[a] != kFold[b])) return false;
    }
    return true;
}

}  // namespace

uint8_t FoldCase(uint8_t c) { return kFold[c]; }

std::size_t FindForward(std::string_view line, std::string_view text, bool matchCase, std::size_t from) {
    if (text.empty() || text.size() > line.size()) return std::string_view::npos;
    for (std::size_t at = from; at <= line.size() - text.size(); ++at)
        if (SameAt(line, at, text, matchCase)) return at;
    return std::string_view::npos;
}

std::size_t FindBackward(std::string_view line, std::string_view text, bool matchCase, std::size_t from) {
    if (text.empty() || text.size() > line.size() || from == 0) return std::string_view::npos;
    for (std::size_t at = std::min(from - 1, line.size() - text.size()) + 1; at-- > 0;)
        if (SameAt(line, at, text, matchCase)) return at;
    return std::string_view::npos;
}

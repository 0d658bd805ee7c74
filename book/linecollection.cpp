#include "book/linecollection.h"

#include <cstdint>
#include <cstring>

void TLineCollection::FreeItem(void* item) { delete[] static_cast<uint8_t*>(item); }

void* TLineCollection::NewLine(std::string_view text) {
    if (text.empty()) return nullptr;
    std::size_t n = text.size() < 255 ? text.size() : 255;
    auto* p = new uint8_t[n + 1];
    p[0] = static_cast<uint8_t>(n);
    std::memcpy(p + 1, text.data(), n);
    return p;
}

std::string_view TLineCollection::LineAt(int i) const {
    if (i < 0 || i >= Count) return {};
    auto* p = static_cast<const uint8_t*>(At(i));
    return p ? std::string_view(reinterpret_cast<const char*>(p + 1), p[0]) : std::string_view();
}

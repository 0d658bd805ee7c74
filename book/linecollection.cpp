/*
 * Packs line strings into shared blocks and counts them; no string is freed alone, the blocks go
 * when the count comes down to zero.
 */
#include "book/linecollection.h"

#include <cstring>

void TLineCollection::FreeItem(void* item) {
    if (!item || --Strings > 0) return;
    Blocks.clear();
    Blocks.shrink_to_fit();
    Used = BlockSize;
}

void* TLineCollection::NewLine(std::string_view text) {
    if (text.empty()) return nullptr;
    const std::size_t n = text.size() < 255 ? text.size() : 255;
    // Used starts at BlockSize, so the first line also gets its block here; no line straddles two
    // blocks.
    if (BlockSize - Used < n + 1) {
        Blocks.push_back(std::make_unique_for_overwrite<uint8_t[]>(BlockSize));
        Used = 0;
    }
    uint8_t* p = Blocks.back().get() + Used;
    Used += n + 1;
    ++Strings;
    p[0] = static_cast<uint8_t>(n);
    std::memcpy(p + 1, text.data(), n);
    return p;
}

std::string_view TLineCollection::LineAt(int i) const {
    if (i < 0 || i >= Count) return {};
    auto* p = static_cast<const uint8_t*>(At(i));
    return p ? std::string_view(reinterpret_cast<const char*>(p + 1), p[0]) : std::string_view();
}

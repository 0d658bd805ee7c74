// SPDX-License-Identifier: MIT
// The document's tree as the cache keeps it (tools/document/treefile.h):
// any bytes are refused or give a plan whose every chapter lays out at 40
// columns without a crash, and a plan loaded saves to bytes that load back
// to the same plan (the same bytes once more).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include "tools/document/treefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TBookPlan plan;
    if (!LoadTree(bytes, plan)) return 0;
    const std::string saved = SaveTree(plan);
    TBookPlan again;
    if (!LoadTree(saved, again) || SaveTree(again) != saved) std::abort();
    for (std::size_t k = 0; k < plan.Chapters.size() && k < 64; ++k) LayOutChapter(plan, k, 40);
    return 0;
}

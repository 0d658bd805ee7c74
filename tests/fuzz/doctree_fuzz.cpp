// SPDX-License-Identifier: MIT
// pandoc's JSON as the tree reader takes it, then the book's division and
// the layout of every chapter: any JSON (deep nesting, huge tables, broken
// text) ends in an error or a book, never a crash; the first byte picks the
// width, zero included; no line is wider than the width, but for code and
// a table that cannot fit, which still stay within a chapter's line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "book/text/booklimits.h"
#include "tools/document/bookplan.h"
#include "tools/document/pandoctree.h"

namespace {

bool Wide(const TBlock& b) {
    if (b.Kind == bkCode || b.Kind == bkTable) return true;
    for (const TBlock& k : b.Kids)
        if (Wide(k)) return true;
    return false;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int width = data[0];
    std::string json(reinterpret_cast<const char*>(data) + 1, size - 1);
    TDocument doc;
    std::string error;
    if (!ReadPandocTree(json, size % 2 ? "epub" : "html", doc, error)) return 0;
    const TBookPlan plan = PlanBook(std::move(doc), "html", "fuzz");
    const int asked = std::max(MinLayoutWidth, std::min(width, MaxLayoutWidth));
    bool wide = false;
    for (const TBlock& b : plan.Doc.Blocks) wide = wide || Wide(b);
    for (const auto& notes : plan.Doc.Notes)
        for (const TBlock& b : notes) wide = wide || Wide(b);
    for (std::size_t k = 0; k < plan.Chapters.size(); ++k)
        for (const std::string& line : LayOutChapter(plan, k, width)) {
            const int columns = LineColumns(line);
            if (columns > MaxLineLength || (!wide && columns > asked)) std::abort();
        }
    return 0;
}

// SPDX-License-Identifier: MIT
// Laying a made book out again at a new width, as `reader FILE` does on a
// resize: a novel of about 500 KB of text (30 chapters) read once through
// pandoc into our tree, kept as the cache keeps it, then, for widths 40 to
// 250, the tree loaded from its file and the chapter on screen laid out
// (the largest), and every chapter laid out (the whole book). Five runs of
// each width, the median judged. Goals: the chapter at most 50 ms, the
// whole book (with the tree's load) at most 300 ms.
//
//   bench_relayout
//
// Exit code 1 when a goal is missed, 2 when the measurement could not be made.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "bench/childrun.h"
#include "bench/novel.h"
#include "tests/harness/scratchdir.h"
#include "tools/document/pandoctree.h"
#include "tools/document/treefile.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}   // namespace

int main() {
    const fs::path dir = MakeScratchDir("relayout-bench-");
    if (dir.empty()) return 2;
    std::error_code ec;
    WriteNovel(dir / "novel.md");
    if (!RunChild({"pandoc", "-f", "markdown", "-t", "json", "-o", (dir / "novel.json").string(),
                   (dir / "novel.md").string()})
             .Ok) {
        fs::remove_all(dir, ec);
        return 2;
    }
    std::ifstream in(dir / "novel.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string json = text.str(), error;
    TDocument doc;
    if (!ReadPandocTree(json, "markdown", doc, error)) return 2;
    const std::string tree = SaveTree(PlanBook(std::move(doc), "markdown", "novel"));
    fs::remove_all(dir, ec);
    std::printf("novel: about 500 KB of text, a tree file of %zu bytes\n", tree.size());
    bool met = true;
    for (int width : {40, 60, 98, 100, 160, 250}) {
        std::vector<double> chapter, book;
        for (int run = 0; run < 5; ++run) {
            const Clock::time_point start = Clock::now();
            TBookPlan plan;
            if (!LoadTree(tree, plan)) return 2;
            std::size_t largest = 1, lines = 0;
            for (std::size_t k = 1; k < plan.Chapters.size(); ++k)
                if (plan.Chapters[k].End - plan.Chapters[k].Begin >
                    plan.Chapters[largest].End - plan.Chapters[largest].Begin)
                    largest = k;
            const Clock::time_point one = Clock::now();
            lines += LayOutChapter(plan, largest, width).size();
            chapter.push_back(Ms(one));
            for (std::size_t k = 0; k < plan.Chapters.size(); ++k) lines += LayOutChapter(plan, k, width).size();
            book.push_back(Ms(start));
            if (lines == 0) return 2;
        }
        const double c = Median(chapter), b = Median(book);
        std::printf(
            "  width %3d: chapter on screen %.1f ms (goal 50), whole book with the tree's load %.1f ms (goal 300)\n",
            width, c, b);
        met = met && c <= 50 && b <= 300;
    }
    return met ? 0 : 1;
}

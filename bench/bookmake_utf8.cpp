// SPDX-License-Identifier: MIT
// bookmake on plain texts of one size (100 MB unless told): a Latin text
// whose every character code page 437 has (the chapters stay code page
// 437, as today's were), a Russian text and a CJK text (UTF-8 chapters),
// paragraphs of one line each so that every line is wrapped, the three in
// turn, three runs. Goals: each UTF-8 text at most 1.3 times the code page
// 437 text's time, and a peak resident size at most 4 MB above it (bookmake
// reads and writes in blocks and holds one chapter).
//
//   bench_bookmake_utf8 [bookmake [megabytes]]
//
// Exit code 1 when a goal is missed, 2 when the measurement could not be made.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "bench/bookmakebench.h"
#include "tests/harness/scratchdir.h"

namespace fs = std::filesystem;

namespace {

// Paragraphs of 200 to 800 bytes of words, each one line, a blank line after.
bool WriteText(const fs::path& file, const std::vector<std::string>& words, bool blanks, std::size_t bytes) {
    std::ofstream out(file, std::ios::binary);
    WriteWordParagraphs(out, bytes, words, {blanks, false}, [](std::size_t, std::size_t) { return std::string(); });
    return static_cast<bool>(out);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}   // namespace

int main(int argc, char** argv) {
    const std::string bookmake = argc > 1 ? argv[1] : BOOKMAKE_PATH;
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
    const fs::path dir = MakeScratchDir("bookmake-utf8-bench-");
    if (dir.empty()) return 2;
    struct TText {
        const char* Name;
        std::vector<std::string> Words;
        bool Blanks;
        std::vector<double> Seconds;
        double Peak = 0;
    } texts[] = {
        {"code page 437",
         {"the", "keeper", "walked", "quay", "lantern", "café", "naïve", "tide", "Straße", "garçon"},
         true},
        {"Russian", {"и", "слово", "дело", "время", "человек", "год", "рука", "жизнь", "день", "глаз"}, true},
        {"CJK", {"这是", "一个", "很长的", "中文", "句子，", "用来", "测试", "换行。", "日本語の", "「文章」"}, false},
    };
    for (TText& t : texts)
        if (!WriteText(dir / (std::string(t.Name) + ".txt"), t.Words, t.Blanks, megabytes << 20)) return 2;
    for (int run = 1; run <= 3; ++run)
        for (TText& t : texts) {
            std::error_code ec;
            fs::remove_all(dir / "book", ec);
            const TChildRun made = RunChild({bookmake, "--lines", "32767", "-o", (dir / "book").string(),
                                             (dir / (std::string(t.Name) + ".txt")).string()});
            if (!made.Ok) {
                std::fprintf(stderr, "bench_bookmake_utf8: bookmake failed on the %s text\n", t.Name);
                fs::remove_all(dir, ec);
                return 2;
            }
            t.Seconds.push_back(made.Seconds);
            t.Peak = std::max(t.Peak, made.PeakMb);
        }
    std::error_code ec;
    fs::remove_all(dir, ec);
    bool met = true;
    const double cpSeconds = Median(texts[0].Seconds), cpPeak = texts[0].Peak;
    std::printf("%zu MB texts, medians of 3 runs in turn\n", megabytes);
    for (const TText& t : texts) {
        const double s = Median(t.Seconds);
        std::printf("%-14s bookmake %.2f s (%.2fx), %.1f MB peak", t.Name, s, s / cpSeconds, t.Peak);
        if (&t != &texts[0]) {
            const bool ok = s <= 1.3 * cpSeconds && t.Peak <= cpPeak + 4;
            std::printf(" (goals: <= 1.3x, <= %.1f MB: %s)", cpPeak + 4, ok ? "met" : "MISSED");
            met = met && ok;
        }
        std::printf("\n");
    }
    return met ? 0 : 1;
}

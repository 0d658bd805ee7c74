// SPDX-License-Identifier: MIT
// bookmake's plain-text pipeline on any bytes, fed in blocks of sizes the
// first byte chooses: the UTF-8 check and the lines and chapters must be
// those of the whole text taken at once, and every chapter line code page
// 437 text of at most 78 columns, without a control byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "tools/bookmake/plaintext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t block = 1 + data[0] % 17;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string carry;
    bool valid = true;
    for (std::size_t at = 0; valid && at < text.size(); at += block)
        valid = ValidUtf8Block(text.substr(at, block), carry);
    valid = valid && carry.empty();
    std::string whole;
    const bool wholeValid = ValidUtf8Block(text, whole) && whole.empty();
    if (valid != wholeValid) __builtin_trap();

    TSplitRule rule;
    rule.EveryLines = 1 + data[0] % 5;
    TConversionReport report;
    const TChapters once = MakeChapters(text, rule, report);

    TChapters blocks(1);
    TConversionReport blockReport;
    TChapterMaker maker(rule, blockReport, [&](std::size_t number, const TChapter& lines, std::string&) {
        if (number == 0) blocks[0] = lines;
        else blocks.push_back(lines);
        return true;
    });
    std::string error;
    TSourceLineDecoder splitter(wholeValid);
    const auto add = [&](std::u32string_view line) { return maker.AddLine(line, error); };
    bool ok = true;
    for (std::size_t at = 0; ok && at < text.size(); at += block) ok = splitter.Feed(text.substr(at, block), add);
    ok = ok && splitter.Finish(add) && maker.Finish(error);
    if (!ok || blocks != once || report.ReplacedCount != blockReport.ReplacedCount) __builtin_trap();
    for (const TChapter& chapter : once)
        for (const std::string& line : chapter) {
            if (line.size() > 78) __builtin_trap();
            for (unsigned char c : line)
                if (c < 0x20 || c == 0x7F) __builtin_trap();
        }
    return 0;
}

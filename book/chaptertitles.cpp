// SPDX-License-Identifier: MIT
#include "book/chaptertitles.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include "book/patchblock.h"
#include "book/chapternames.h"
#include "book/paths.h"
#include "book/text/booklimits.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dos.h"
#include "platform/text/unicode.h"
#include "platform/tv/system/drawbuf.h"

namespace {

// Enough of a chapter for its first line, and of chapter 0 for a contents
// list of every chapter the book may have.
constexpr std::size_t FirstLineBytes = 4096, ContentsBytes = 256 * 1024;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Expanding a compressed chapter's start: the text is kept up to the limit,
// and the reading stops once it is reached.
struct TExpandStart {
    dos::TFile& File;
    std::string Text;
    std::size_t Limit;
};

unsigned int ReadCompressed(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExpandStart*>(param);
    std::size_t got = 0;
    if (x->Text.size() >= x->Limit || x->File.Read(buffer, *size, got) != 0) return 0;
    return static_cast<unsigned int>(got);
}

void WriteExpanded(char* buffer, unsigned int* size, void* param) {
    auto* x = static_cast<TExpandStart*>(param);
    x->Text.append(buffer, std::min<std::size_t>(*size, x->Limit - std::min(x->Limit, x->Text.size())));
}

// At most limit bytes from the start of a chapter's text (expanded in a
// compressed book); "" when it cannot be read. Only regular files are read.
std::string ReadStart(const std::string& name, std::size_t limit) {
    dos::TFile file;
    if (file.Open(name, dos::omRead, dos::fkRegularOnly) != 0) return {};
    if (CompressedChapters) {
        auto work = std::make_unique<dcl::TWorkArea>();   // zeroed
        TExpandStart x{file, {}, limit};
        dcl::ExplodeStream(ReadCompressed, WriteExpanded, work->Bytes, &x);   // damaged: what came out
        return std::move(x.Text);
    }
    std::string bytes(limit, '\0');
    std::size_t got = 0;
    if (file.Read(bytes.data(), bytes.size(), got) != 0) got = 0;
    bytes.resize(got);
    return bytes;
}

// "  N  title": N when the line is the entry of chapter want, else -1.
int EntryNumber(std::string_view line, int want, std::string_view& title) {
    if (line.substr(0, 2) != "  ") return -1;
    std::size_t i = 2, n = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
        n = n * 10 + static_cast<std::size_t>(line[i] - '0');
    if (i == 2 || i - 2 > 3 || static_cast<int>(n) != want || line.substr(i, 2) != "  ") return -1;
    title = Trim(line.substr(i + 2));
    return static_cast<int>(n);
}

}   // namespace

std::vector<TContentsEntry> MadeContents(std::span<const std::string_view> lines) {
    std::vector<TContentsEntry> entries;
    std::size_t i = 0;
    while (i < lines.size() && Trim(lines[i]) != "Contents") ++i;
    for (++i; i < lines.size() && Trim(lines[i]).empty(); ++i) {
    }
    for (; i < lines.size(); ++i) {
        std::string_view title;
        const int line = static_cast<int>(i);
        if (EntryNumber(lines[i], static_cast<int>(entries.size()) + 1, title) > 0) {
            entries.push_back({static_cast<int16_t>(entries.size() + 1), line, line, std::string(title)});
        } else if (!entries.empty() && lines[i].substr(0, 2) == "  " && !Trim(lines[i]).empty()) {
            entries.back().Title += " " + std::string(Trim(lines[i]));   // a wrapped title goes on
            entries.back().LastLine = line;
        } else {
            break;
        }
    }
    return entries;
}

std::string FirstTextLine(std::string_view text) {
    for (std::string_view line : SplitLines(text))
        if (!Trim(line).empty()) return std::string(Trim(line));
    return {};
}

namespace {

// A title of a UTF-8 chapter (its text opens with the mark) is marked for
// the framework; one of a code page 437 chapter stays as it is.
std::string TitleOf(std::string_view chapterStart, std::string title) {
    return chapterStart.substr(0, utext::ByteOrderMark.size()) == utext::ByteOrderMark ? Utf8Str(title) : title;
}

}   // namespace

std::vector<std::string> ChapterTitles() {
    std::vector<std::string> titles;
    for (int n = 0; n <= MaxChapter && FileExists(ChapterName(static_cast<int16_t>(n))); ++n)
        titles.push_back("Chapter " + std::to_string(n));
    if (titles.empty()) return titles;
    const std::string front = ReadStart(ChapterName(0), ContentsBytes);
    const std::vector<std::string_view> frontLines = SplitLines(front);
    const std::vector<TContentsEntry> made = MadeContents(frontLines);
    for (std::size_t n = 0; n < titles.size(); ++n) {
        std::string title;
        if (n >= 1 && n <= made.size()) {
            title = TitleOf(front, made[n - 1].Title);
        } else if (n == 0) {
            title = TitleOf(front, FirstTextLine(std::string_view(front).substr(0, FirstLineBytes)));
        } else {
            const std::string start = ReadStart(ChapterName(static_cast<int16_t>(n)), FirstLineBytes);
            title = TitleOf(start, FirstTextLine(start));
        }
        if (!title.empty()) titles[n] = std::move(title);
    }
    return titles;
}

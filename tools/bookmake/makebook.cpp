// GCC 12 with the sanitizers warns of an uninitialized std::function deep
// inside std::regex's pattern compiler, which is the library's own code; the
// warning is off before any header brings it in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "tools/bookmake/makebook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <vector>
#include "platform/dos/process/runprogram.h"
#include "tools/bookmake/stopsignal.h"
#include "tools/common/toolfiles.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t Block = 256 * 1024;

std::string ToolDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// Runs bookpatch (beside this tool) on a copy of the reader; no shell.
bool PatchReader(const TMakeOptions& o, const std::string& newDir, std::string& error) {
    const std::string tool = ToolDir() + "/bookpatch";
    const std::string reader = o.Reader.empty() ? ToolDir() + "/reader" : o.Reader;
    const dos::TRunResult r = dos::RunProgram({tool, reader, "--first-chapter", ChapterName(o.Layout.Name, 0),
                                               "--bookmark", o.Layout.Name + ".BMK", "--compressed",
                                               o.Layout.Compress ? "on" : "off", "-o", newDir + "/reader"});
    if (r.Error != 0) {
        error = "cannot run " + tool + ": " + std::strerror(r.Error);
        return false;
    }
    if (r.Signalled || r.Code != 0) {
        error = "bookpatch could not patch a copy of " + reader;
        return false;
    }
    return true;
}

// The reader's help beside its copy in the book, so that the copy finds it
// where a reader looks first: READER.HLP from beside PROGRAM, or from the
// share folder of an installed one.
bool CopyReaderHelp(const TMakeOptions& o, const std::string& newDir, std::string& error) {
    const fs::path dir = fs::absolute(o.Reader.empty() ? ToolDir() + "/reader" : o.Reader).parent_path();
    for (const fs::path& help : {dir / "READER.HLP", dir.parent_path() / "share/quirestack-reader/READER.HLP"}) {
        std::string bytes, ignored;
        if (ReadWholeFile(help.string(), bytes, ignored)) return WriteWholeFile(newDir + "/READER.HLP", bytes, 0644, error);
    }
    std::fprintf(stderr, "bookmake: no READER.HLP beside %s; the book's reader will have no help\n", dir.c_str());
    return true;
}

// The text file, read in blocks; only a regular file, and no open waits.
class TInput {
public:
    ~TInput() {
        if (Fd >= 0) close(Fd);
    }
    bool Open(const std::string& path, std::string& error) {
        Fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st {};
        if (Fd < 0 || fstat(Fd, &st) != 0) return Fail(path, std::strerror(errno), error);
        if (!S_ISREG(st.st_mode)) return Fail(path, "not a regular file", error);
        Path = path;
        return true;
    }
    // The next block from the start (rewound), or from where the last ended.
    bool Read(std::string& block, std::string& error, bool rewind = false) {
        if (rewind && lseek(Fd, 0, SEEK_SET) < 0) return Fail(Path, std::strerror(errno), error);
        block.resize(Block);
        for (;;) {
            if (StopSignal() != 0) return error = "stopped", false;
            const ssize_t n = read(Fd, block.data(), block.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Fail(Path, std::strerror(errno), error);
            block.resize(static_cast<std::size_t>(n));
            return true;
        }
    }

private:
    static bool Fail(const std::string& path, const char* why, std::string& error) {
        error = "cannot read " + path + ": " + why;
        return false;
    }
    int Fd = -1;
    std::string Path;
};

// A plain text: one pass to tell UTF-8 from code page 437, one to make it.
bool ReadText(TInput& input, TChapterMaker& maker, TConversionReport& report, std::string& error) {
    std::string block, carry;
    bool utf8 = true;
    for (bool first = true;; first = false) {
        if (!input.Read(block, error, first)) return false;
        if (block.empty()) break;
        if (!ValidUtf8Block(block, carry)) {
            utf8 = false;
            break;
        }
    }
    report.WasUtf8 = utf8 && carry.empty();
    TSourceLineDecoder splitter(report.WasUtf8);
    const auto add = [&](std::u32string_view line) { return maker.AddLine(line, error); };
    for (bool first = true;; first = false) {
        if (!input.Read(block, error, first)) return false;
        if (block.empty()) return splitter.Finish(add);
        if (!splitter.Feed(block, add)) return false;
    }
}

// Chapter 0 of a document: its title, authors and date centred, the
// contents when it has more than one chapter, then what came before its
// first chapter.
void TitlePage(TChapterMaker& maker, const TDocumentInfo& info, const std::string& fileStem) {
    const std::size_t chapters = maker.Count() - 1;
    TChapter& front = maker.Front();
    TChapter page = {"", ""};
    auto centred = [&](const std::string& utf8) {
        for (const std::string& piece : maker.Wrapped(utf8))
            page.push_back(std::string((78 - std::min<std::size_t>(maker.Columns(piece), 78)) / 2, ' ') + piece);
    };
    centred(info.Title.empty() ? fileStem : info.Title);
    page.push_back("");
    for (const std::string& author : info.Authors) centred(author);
    if (!info.Date.empty()) {
        page.push_back("");
        centred(info.Date);
    }
    if (chapters > 1) {
        page.insert(page.end(), {"", "", "Contents", ""});
        for (std::size_t i = 0; i < chapters; ++i) {
            const std::string title = i < info.Contents.size() ? info.Contents[i] : "";
            for (std::string& piece : maker.Wrapped("  " + std::to_string(i + 1) + "  " + title)) page.push_back(std::move(piece));
        }
    }
    bool blank = true;
    for (const std::string& l : front) blank = blank && l.find_first_not_of(' ') == std::string::npos;
    if (!blank) {
        page.push_back("");
        page.insert(page.end(), front.begin(), front.end());
    }
    front = std::move(page);
}

}  // namespace

TMakeResult MakeBook(const TMakeOptions& o, TMakeReport& made, std::string& error, const TMakeProgress& progress) {
    auto reached = [&](TMakeStage stage, std::size_t done, std::size_t all) {
        if (progress) progress(stage, done, all);
    };
    TSplitRule rule;
    if (!o.Split.empty()) {
        try {
            rule.Heading = std::regex(o.Split, std::regex::ECMAScript);
        } catch (const std::regex_error& e) {
            error = std::string("the --split pattern is not a regular expression: ") + e.what();
            return mrUsage;
        }
    } else {
        rule.EveryLines = o.Lines;
    }
    reached(msReading, 0, 0);
    TInput input;
    std::string head;
    if (!input.Open(o.Text, error) || !input.Read(head, error, true)) return mrFailed;
    const std::string format = InputFormat(o.Text, head.substr(0, 4096));
    if (format.empty()) {
        error = "cannot tell what kind of file " + o.Text + " is: name it .txt, .md, .html, .epub, .docx, .odt, .rst or .tex";
        return mrFailed;
    }
    // A document's chapters follow its own, after a title page of its own,
    // unless --split or --lines says otherwise; a plain text's come every
    // 1000 lines unless told.
    const bool byDocument = format != "plain" && o.Split.empty() && o.Lines == 0;
    if (format == "plain" && !rule.Heading && rule.EveryLines == 0) rule.EveryLines = 1000;

    TBookWriter writer(o.OutDir, o.Layout);
    if (!writer.Begin(error)) return mrFailed;
    TConversionReport& report = made.Conversion;
    made.Lines = 0;
    made.Utf8Chapters = 0;
    TChapterMaker* passing = nullptr;
    TChapterMaker maker(
        rule, report,
        [&](std::size_t number, const TChapter& lines, std::string& err) {
            made.Lines += lines.size();
            made.Utf8Chapters += passing->PassingUtf8();
            reached(msWriting, number, 0);
            return writer.WriteChapter(number, lines, err, passing->PassingUtf8());
        },
        // A document's text comes through the chapter filter already in code
        // page 437's characters, and its pages are laid out for them.
        format == "plain" ? o.Charset : o.Charset == csUtf8 ? csUtf8 : csCp437);
    passing = &maker;
    if (format == "plain") {
        if (!ReadText(input, maker, report, error)) return mrFailed;
    } else {
        reached(msConverting, 0, 0);
        TDocumentInfo info;
        TConvertOptions convert;
        convert.MarkChapters = byDocument;
        convert.MaxMemory = o.MaxMemory;
        convert.MemoryOption = o.MemoryOption;
        const auto line = [&](std::u32string_view text, bool chapter, std::string& err) {
            return chapter ? maker.StartChapter("", err) : maker.AddLine(text, err);
        };
        if (!ConvertDocument(o.Text, format, convert, info, line, error)) return mrFailed;
        for (const auto& [c, times] : info.Replaced) report.Count(c, PlainForm(c), times);
        if (byDocument) TitlePage(maker, info, fs::path(o.Text).stem().string());
    }
    if (!maker.Finish(error)) return mrFailed;
    const bool patch = o.Named || o.Layout.Compress;
    auto before = [&](const std::string& newDir, std::string& err) {
        return !patch || (PatchReader(o, newDir, err) && CopyReaderHelp(o, newDir, err));
    };
    if (StopSignal() != 0) return error = "stopped", mrFailed;
    if (!writer.Finish(error, before)) return mrFailed;
    made.Chapters = maker.Count();
    reached(msWriting, made.Chapters, made.Chapters);
    made.Patched = patch;
    return mrMade;
}

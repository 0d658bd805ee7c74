// SPDX-License-Identifier: MIT
#include "tools/bookmake/makebook.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <vector>
#include "platform/dos/process/runprogram.h"
#include "tools/bookmake/sourcefile.h"
#include "platform/dos/process/endingsignals.h"
#include "platform/text/unicode.h"
#include "tools/common/toolfiles.h"
#include "tools/document/bookplan.h"
#include "tools/document/treefile.h"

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
        if (ReadWholeFile(help.string(), bytes, ignored))
            return WriteWholeFile(newDir + "/READER.HLP", bytes, 0644, error);
    }
    std::fprintf(stderr, "bookmake: no READER.HLP beside %s; the book's reader will have no help\n", dir.c_str());
    return true;
}

// The text file, read in blocks; only a regular file, and no open waits.
class TInput {
public:
    bool Open(const std::string& path, std::string& error) {
        Path = path;
        return OpenToolInput(File, path, error);
    }
    // The next block from the start (rewound), or from where the last ended.
    bool Read(std::string& block, std::string& error, bool rewind = false) {
        if (dos::EndingSignal() != 0) return error = "stopped", false;
        std::size_t done = 0;
        block.resize(Block);
        if ((rewind && File.Seek(0) != dos::deOk) || File.Read(block.data(), block.size(), done) != dos::deOk) {
            error = "cannot read " + Path + ": " + dos::LastErrorText();
            return false;
        }
        block.resize(done);
        return true;
    }

private:
    dos::TFile File;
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
    const auto add = [&](std::u32string_view line) {
        return maker.AddPiece(line, !splitter.Continues(), !splitter.GoesOn(), error);
    };
    for (bool first = true;; first = false) {
        if (!input.Read(block, error, first)) return false;
        if (block.empty()) return splitter.Finish(add);
        if (!splitter.Feed(block, add)) return false;
    }
}

// A document made into chapters by its own division, laid out at width.
bool WriteDocument(const TBookPlan& plan, int width, TBookWriter& writer, TMakeReport& made,
                   const std::function<void(std::size_t)>& written, std::string& error) {
    if (plan.Chapters.size() > static_cast<std::size_t>(MaxChapters)) {
        error =
            "the document has more than " + std::to_string(MaxChapters) + " chapters even with the last ones joined";
        return false;
    }
    made.Lines = 0;
    for (std::size_t k = 1; k <= plan.Chapters.size(); ++k) {
        const std::size_t chapter = k % plan.Chapters.size();   // the title page last, as the contents are known
        if (dos::EndingSignal() != 0) return error = "stopped", false;
        TLines lines = ChapterFileLines(plan, chapter, width);
        if (lines.size() > static_cast<std::size_t>(MaxChapterLines)) {
            error = "chapter " + std::to_string(chapter) + " has " + std::to_string(lines.size()) +
                    " lines, more than a chapter holds (" + std::to_string(MaxChapterLines) +
                    "), in one block of the document";
            return false;
        }
        made.Lines += lines.size();
        if (!writer.WriteChapter(chapter, lines, error)) return false;
        written(chapter);
    }
    made.Chapters = plan.Chapters.size();
    return true;
}

}   // namespace

namespace {

// The book's own reader when it needs one, then the book moved into place.
TMakeResult FinishBook(const TMakeOptions& o, TBookWriter& writer, TMakeReport& made, std::string& error) {
    const bool patch = o.Named || o.Layout.Compress;
    auto before = [&](const std::string& newDir, std::string& err) {
        return !patch || (PatchReader(o, newDir, err) && CopyReaderHelp(o, newDir, err));
    };
    if (dos::EndingSignal() != 0) return error = "stopped", mrFailed;
    if (!writer.Finish(error, before)) return mrFailed;
    made.Patched = patch;
    return mrMade;
}

}   // namespace

TMakeResult MakeBook(const TMakeOptions& o, TMakeReport& made, std::string& error, const TMakeProgress& progress) {
    auto reached = [&](TMakeStage stage, std::size_t done, std::size_t all) {
        if (progress) progress(stage, done, all);
    };
    TSplitRule rule;
    if (!o.Split.empty()) {
        auto pattern = std::make_shared<TLinePattern>();
        if (!pattern->Compile(o.Split, error)) return mrUsage;
        rule.Heading = std::move(pattern);
    } else {
        rule.EveryLines = o.Lines;
    }
    reached(msReading, 0, 0);
    TSourceFile source;   // standard input and compressed files, made plain files to read
    if (!source.Open(o.Text, error)) return mrFailed;
    TInput input;
    std::string head;
    if (!input.Open(source.Path(), error) || !input.Read(head, error, true)) return mrFailed;
    const std::string format = InputFormat(source.KindName(), head.substr(0, 4096));
    if (format.empty()) {
        error = "cannot tell what kind of file " + source.Shown() + " is: name it " + DocumentKinds;
        return mrFailed;
    }
    // A document's chapters follow its own, after a title page of its own,
    // unless --split or --lines says otherwise; a plain text's come every
    // 1000 lines unless told.
    const bool byDocument = format != "plain" && o.Split.empty() && o.Lines == 0;
    if (format == "plain" && !rule.Heading && rule.EveryLines == 0) rule.EveryLines = 1000;

    TBookWriter writer(o.OutDir, o.Layout);
    auto finish = [&] {
        const TMakeResult r = FinishBook(o, writer, made, error);
        if (r == mrMade) reached(msWriting, made.Chapters, made.Chapters);
        return r;
    };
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
        o.Charset);
    passing = &maker;
    if (format == "plain") {
        if (!ReadText(input, maker, report, error)) return mrFailed;
    } else {
        reached(msConverting, 0, 0);
        TConvertOptions convert;
        convert.MaxMemory = o.MaxMemory;
        convert.MemoryOption = o.MemoryOption;
        TDocument doc;
        if (!ReadDocument(source.Path(), format, convert, doc, error)) return mrFailed;
        reached(msSplitting, 0, 0);
        const TBookPlan plan = PlanBook(std::move(doc), format, fs::path(source.Shown()).stem().string());
        if (byDocument) {
            if (!o.TreeOut.empty() && !WriteWholeFile(o.TreeOut, SaveTree(plan), 0644, error)) return mrFailed;
            if (!WriteDocument(
                    plan, o.Width, writer, made, [&](std::size_t n) { reached(msWriting, n, 0); }, error))
                return mrFailed;
            return finish();
        }
        // --split or --lines: the document's text as one, divided as a plain text is.
        TLines lines;
        TLayout layout(plan.Doc, o.Width, plan.ChapterLevel);
        layout.Blocks(plan.Doc.Blocks.data(), plan.Doc.Blocks.data() + plan.Doc.Blocks.size(), lines);
        layout.Notes(lines);
        for (const std::string& l : lines)
            if (!maker.AddLine(utext::ToUtf32(l), error)) return mrFailed;
    }
    if (!maker.Finish(error)) return mrFailed;
    made.Chapters = maker.Count();
    return finish();
}

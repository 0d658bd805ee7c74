#include "tools/bookmake/makebook.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <vector>
#include "tools/bookmake/convert.h"
#include "tools/common/toolfiles.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string ToolDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// Runs bookpatch (beside this tool) on a copy of the reader; no shell.
bool PatchReader(const TMakeOptions& o, const std::string& newDir, std::string& error) {
    const std::string tool = ToolDir() + "/bookpatch";
    const std::string reader = o.Reader.empty() ? ToolDir() + "/reader" : o.Reader;
    std::vector<std::string> args = {tool, reader, "--first-chapter", ChapterName(o.Layout.Name, 0),
                                     "--bookmark", o.Layout.Name + ".BMK", "--compressed",
                                     o.Layout.Compress ? "on" : "off", "-o", newDir + "/reader"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot run " + tool;
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "bookpatch could not patch a copy of " + reader;
        return false;
    }
    return true;
}

// Chapter 0 of a document: its title, authors and date centred, then
// what came before its first heading; the marks come off the headings.
void AddTitlePage(TChapters& chapters, const TConverted& document, const std::string& fileStem,
                  TConversionReport& report) {
    const std::string mark = std::string(ChapterMark) + " ";
    for (auto& chapter : chapters)   // the headings, and the contents of chapter 0
        for (std::string& line : chapter)
            if (const std::size_t at = line.find(mark); at != std::string::npos) line.erase(at, mark.size());
    std::vector<std::string> page = {"", ""};
    auto centred = [&](const std::string& utf8) {
        bool wasUtf8 = true;
        for (const std::string& piece : WrapLine(ToCp437Line(DecodeText(utf8, wasUtf8), report)))
            page.push_back(std::string((78 - std::min<std::size_t>(piece.size(), 78)) / 2, ' ') + piece);
    };
    centred(document.Title.empty() ? fileStem : document.Title);
    page.push_back("");
    for (const std::string& author : document.Authors) centred(author);
    if (!document.Date.empty()) {
        page.push_back("");
        centred(document.Date);
    }
    bool blank = true;
    for (const std::string& l : chapters[0]) blank = blank && l.find_first_not_of(' ') == std::string::npos;
    if (!blank) {
        page.push_back("");
        page.insert(page.end(), chapters[0].begin(), chapters[0].end());
    }
    chapters[0] = std::move(page);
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
        rule.EveryLines = o.Lines > 0 ? o.Lines : 1000;
    }
    reached(msReading, 0, 0);
    std::string text;
    if (!ReadWholeFile(o.Text, text, error)) return mrFailed;
    const std::string format = InputFormat(o.Text, text);
    if (format.empty()) {
        error = "cannot tell what kind of file " + o.Text + " is: name it .txt, .md, .html, .epub, .docx, .odt, .rst or .tex";
        return mrFailed;
    }
    // A document's chapters follow its headings, after a title page of its
    // own, unless --split or --lines says otherwise.
    const bool byHeadings = format != "plain" && o.Split.empty() && o.Lines == 0;
    TConverted document;
    if (format != "plain") {
        reached(msConverting, 0, 0);
        if (!ConvertDocument(o.Text, format, byHeadings, document, error)) return mrFailed;
        text = document.Text;
        if (byHeadings) rule = TSplitRule{std::regex(std::string("^") + ChapterMark), 0};
    }
    reached(msSplitting, 0, 0);
    TConversionReport& report = made.Conversion;
    TChapters chapters = MakeChapters(text, rule, report);
    if (byHeadings) AddTitlePage(chapters, document, fs::path(o.Text).stem().string(), report);
    if (chapters.size() > 1000) {
        error = std::to_string(chapters.size()) + " chapters; a book has at most 1000";
        return mrFailed;
    }
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        if (chapters[i].size() > MaxChapterLines) {
            error = "chapter " + std::to_string(i) + " has " + std::to_string(chapters[i].size()) +
                    " lines; the reader holds " + std::to_string(MaxChapterLines) + " (split the text finer)";
            return mrFailed;
        }
    }
    reached(msWriting, 0, chapters.size());
    const bool patch = o.Named || o.Layout.Compress;
    auto before = [&](const std::string& newDir, std::string& err) { return !patch || PatchReader(o, newDir, err); };
    if (!WriteBook(o.OutDir, chapters, o.Layout, error, before)) return mrFailed;
    reached(msWriting, chapters.size(), chapters.size());
    made.Chapters = chapters.size();
    made.Lines = 0;
    for (const auto& c : chapters) made.Lines += c.size();
    made.Patched = patch;
    return mrMade;
}

// bookmake: makes a book from a plain text or a document.
//
//   bookmake [--split REGEX | --lines N] [--name NAME] [--compress [--binary] [--dict N]]
//            [--reader PROGRAM] -o DIR TEXT
//
// TEXT is UTF-8 or code page 437, with LF or CR LF line ends; or an EPUB,
// HTML, Markdown, DOCX, ODT, reStructuredText or LaTeX file (known by its
// extension or its first bytes), which pandoc turns into plain text first
// (tools/bookmake/convert.h). A document's chapters follow its top-level
// headings, after a title page of its title, authors and date, unless
// --split or --lines is given. DIR, which
// must not exist yet, receives the chapter files NAME.000, NAME.001, ...
// (GLIMWORT unless --name says otherwise): code page 437 with CR LF ends,
// lines wrapped at 78 columns (tools/bookmake/plaintext.h has the rules).
// --split starts a chapter at each line that matches REGEX (ECMAScript
// syntax, matched against the text as written); otherwise --lines N starts
// one every N lines (1000 when neither is given, for a plain text). --compress implodes the
// chapters (ASCII literal coding and a 4,096-byte dictionary unless told).
// With --name or --compress the book needs a reader set up for it: a copy of
// PROGRAM (by default the reader beside this tool) patched by bookpatch is
// put into DIR as "reader", with the reader's help READER.HLP beside it.
// Characters with no code page 437 glyph are replaced by a close ASCII form
// and listed in the report.
// Exit code 0, 1 when the book could not be made, 2 for a usage error.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>
#include "book/booklimits.h"
#include "tools/bookmake/bookwriter.h"
#include "tools/bookmake/convert.h"
#include "tools/bookmake/plaintext.h"
#include "tools/common/toolfiles.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

const char Usage[] =
    "usage: bookmake [--split REGEX | --lines N] [--name NAME] [--compress [--binary] [--dict N]]\n"
    "                [--reader PROGRAM] -o DIR TEXT\n";

struct TOptions {
    std::string Split, OutDir, Text, Reader;
    int Lines = 0;
    bool Named = false;
    TBookLayout Layout;
};

std::string ToolDir() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

bool ValidName(std::string& name) {
    if (name.empty() || name.size() > 8) return false;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    }
    return true;
}

bool Parse(int argc, char** argv, TOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--split" && value) o.Split = argv[++i];
        else if (a == "--lines" && value) {
            o.Lines = std::atoi(argv[++i]);
            if (o.Lines < 1 || static_cast<std::size_t>(o.Lines) > MaxChapterLines) {
                std::cerr << "bookmake: --lines takes 1 to " << MaxChapterLines << '\n';
                return false;
            }
        } else if (a == "--name" && value) {
            o.Layout.Name = argv[++i];
            o.Named = true;
            if (!ValidName(o.Layout.Name)) {
                std::cerr << "bookmake: the name is 1 to 8 letters, digits, _ or -\n";
                return false;
            }
        } else if (a == "--compress") o.Layout.Compress = true;
        else if (a == "--binary") o.Layout.Coding = dcl::dcBinary;
        else if (a == "--dict" && value) {
            const std::string v = argv[++i];
            if (v != "1024" && v != "2048" && v != "4096") {
                std::cerr << "bookmake: the dictionary size is 1024, 2048 or 4096\n";
                return false;
            }
            o.Layout.Dict = static_cast<unsigned>(std::stoul(v));
        } else if (a == "--reader" && value) o.Reader = argv[++i];
        else if (a == "-o" && value) o.OutDir = argv[++i];
        else if (a == "--help") {
            std::cout << Usage;
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "bookmake: unknown option or missing value: " << a << '\n';
            return false;
        } else if (o.Text.empty()) o.Text = a;
        else return false;
    }
    if (!o.Split.empty() && o.Lines > 0) {
        std::cerr << "bookmake: --split and --lines exclude each other\n";
        return false;
    }
    return !o.Text.empty() && !o.OutDir.empty();
}

// Runs bookpatch (beside this tool) on a copy of the reader; no shell.
bool PatchReader(const TOptions& o, const std::string& newDir, std::string& error) {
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

// The reader's help beside its copy in the book, so that the copy finds it
// where a reader looks first: READER.HLP from beside PROGRAM, or from the
// share folder of an installed one.
bool CopyReaderHelp(const TOptions& o, const std::string& newDir, std::string& error) {
    const fs::path dir = fs::absolute(o.Reader.empty() ? ToolDir() + "/reader" : o.Reader).parent_path();
    for (const fs::path& help : {dir / "READER.HLP", dir.parent_path() / "share/quirestack-reader/READER.HLP"}) {
        std::string bytes, ignored;
        if (ReadWholeFile(help.string(), bytes, ignored)) return WriteWholeFile(newDir + "/READER.HLP", bytes, 0644, error);
    }
    std::cerr << "bookmake: no READER.HLP beside " << dir.string() << "; the book's reader will have no help\n";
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

int main(int argc, char** argv) {
    TOptions o;
    if (!Parse(argc, argv, o)) {
        std::cerr << Usage;
        return 2;
    }
    TSplitRule rule;
    if (!o.Split.empty()) {
        try {
            rule.Heading = std::regex(o.Split, std::regex::ECMAScript);
        } catch (const std::regex_error& e) {
            std::cerr << "bookmake: the --split pattern is not a regular expression: " << e.what() << '\n';
            return 2;
        }
    } else {
        rule.EveryLines = o.Lines > 0 ? o.Lines : 1000;
    }
    std::string text, error;
    if (!ReadWholeFile(o.Text, text, error)) {
        std::cerr << "bookmake: " << error << '\n';
        return 1;
    }
    const std::string format = InputFormat(o.Text, text);
    if (format.empty()) {
        std::cerr << "bookmake: cannot tell what kind of file " << o.Text
                  << " is: name it .txt, .md, .html, .epub, .docx, .odt, .rst or .tex\n";
        return 1;
    }
    // A document's chapters follow its headings, after a title page of its
    // own, unless --split or --lines says otherwise.
    const bool byHeadings = format != "plain" && o.Split.empty() && o.Lines == 0;
    TConverted document;
    if (format != "plain") {
        if (!ConvertDocument(o.Text, format, byHeadings, document, error)) {
            std::cerr << "bookmake: " << error << '\n';
            return 1;
        }
        text = document.Text;
        if (byHeadings) rule = TSplitRule{std::regex(std::string("^") + ChapterMark), 0};
    }
    TConversionReport report;
    TChapters chapters = MakeChapters(text, rule, report);
    if (byHeadings) AddTitlePage(chapters, document, fs::path(o.Text).stem().string(), report);
    if (chapters.size() > MaxChapter + 1) {
        std::cerr << "bookmake: " << chapters.size() << " chapters; a book has at most " << MaxChapter + 1 << "\n";
        return 1;
    }
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        if (chapters[i].size() > MaxChapterLines) {
            std::cerr << "bookmake: chapter " << i << " has " << chapters[i].size() << " lines; the reader holds "
                      << MaxChapterLines << " (split the text finer)\n";
            return 1;
        }
    }
    const bool patch = o.Named || o.Layout.Compress;
    auto before = [&](const std::string& newDir, std::string& err) {
        return !patch || (PatchReader(o, newDir, err) && CopyReaderHelp(o, newDir, err));
    };
    if (!WriteBook(o.OutDir, chapters, o.Layout, error, before)) {
        std::cerr << "bookmake: " << error << '\n';
        return 1;
    }
    std::size_t lines = 0;
    for (const auto& c : chapters) lines += c.size();
    std::cout << o.OutDir << ": " << chapters.size() << " chapter" << (chapters.size() == 1 ? "" : "s") << " ("
              << ChapterName(o.Layout.Name, 0) << " to " << ChapterName(o.Layout.Name, static_cast<int>(chapters.size()) - 1)
              << "), " << lines << " lines" << (o.Layout.Compress ? ", imploded" : "")
              << (report.WasUtf8 ? "" : "; the text was read as code page 437") << '\n';
    if (patch) std::cout << o.OutDir << "/reader: a reader set up for this book\n";
    if (report.ReplacedCount > 0) {
        std::cout << report.ReplacedCount << " character" << (report.ReplacedCount == 1 ? " has" : "s have")
                  << " no code page 437 form and became:\n";
        for (const auto& [c, count] : report.Replaced) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            std::cout << "  " << code << (c < 0x20 ? std::string() : " " + EncodeUtf8(std::u32string(1, c))) << " -> "
                      << (report.Forms[c].empty() ? "(nothing)" : report.Forms[c]) << ", " << count << (count == 1 ? " time\n" : " times\n");
        }
    }
    return 0;
}

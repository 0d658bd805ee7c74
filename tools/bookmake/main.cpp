// bookmake: makes a book from a plain text or a document.
//
//   bookmake [--split REGEX | --lines N] [--name NAME] [--compress [--binary] [--dict N]]
//            [--reader PROGRAM] [--max-memory SIZE] -o DIR TEXT
//
// TEXT ("-" for standard input; gzip, bzip2 or xz data read through:
// tools/bookmake/sourcefile.h) is UTF-8 or code page 437, with LF or CR LF line ends; or an EPUB,
// HTML, Markdown, DOCX, ODT, reStructuredText or LaTeX file (known by its
// extension or its first bytes), which pandoc turns into plain text first
// (tools/bookmake/convert.h), within --max-memory (4 GiB unless told). A
// document's chapters follow its own (an EPUB's chapter files, else the
// heading level of its chapters: tools/bookmake/chapterfilter.h), after a
// title page of its title, authors, date and contents, unless --split or
// --lines is given. DIR, which
// must not exist yet, receives the chapter files NAME.000, NAME.001, ...
// (GLIMWORT unless --name says otherwise): code page 437 with CR LF ends,
// lines wrapped at 78 columns (tools/bookmake/plaintext.h has the rules).
// --split starts a chapter at each line that matches REGEX (a POSIX
// extended regular expression, matched against the text as written:
// tools/bookmake/linepattern.h); otherwise --lines N starts
// one every N lines (1000 when neither is given, for a plain text). --compress implodes the
// chapters (ASCII literal coding and a 4,096-byte dictionary unless told).
// With --name or --compress the book needs a reader set up for it: a copy of
// PROGRAM (by default the reader beside this tool) patched by bookpatch is
// put into DIR as "reader", with the reader's help READER.HLP beside it.
// Characters with no code page 437 glyph are replaced by a close ASCII form
// and listed in the report.
// Exit code 0, 1 when the book could not be made, 2 for a usage error.
// SIGINT, SIGTERM and SIGHUP end pandoc, take away what was half made and
// end the program as the signal would.
#include <cstdio>
#include <iostream>
#include <string>
#include "tools/bookmake/makebook.h"
#include "tools/bookmake/stopsignal.h"
#include "tools/common/commandline.h"

namespace {

const char Help[] =
    "usage: bookmake [--split REGEX | --lines N] [--name NAME] [--compress [--binary] [--dict N]]\n"
    "                [--reader PROGRAM] [--max-memory SIZE] -o DIR TEXT\n"
    "\n"
    "Makes a book for the reader: chapter files NAME.000, NAME.001, ... in code page\n"
    "437 with CR LF line ends, lines wrapped at 78 columns, in the new directory DIR.\n"
    "TEXT is a plain text (UTF-8 or code page 437) or a document that pandoc reads:\n"
    "EPUB, HTML, Markdown, DOCX, ODT, reStructuredText or LaTeX (known by its name\n"
    "or its first bytes). TEXT - is standard input; gzip, bzip2 and xz files are\n"
    "read through (manual.html.gz is HTML). Characters without a code page 437\n"
    "form are replaced by a close ASCII one, and the report lists them.\n"
    "\n"
    "  -o, --output DIR  the book's directory; it must not exist yet, and appears\n"
    "                    only when the book is whole.\n"
    "  --split REGEX     start a chapter at each line that matches REGEX, a POSIX\n"
    "                    extended regular expression as grep -E takes it, matched\n"
    "                    against the text as written: [0-9] or [[:digit:]] for a\n"
    "                    digit, [[:space:]] for a blank (\\d, \\s and \\w are refused).\n"
    "  --lines N         start a chapter every N lines (1 to 32767).\n"
    "                    Without either, a document's chapters are its own (an\n"
    "                    EPUB's chapter files, else the heading level of its\n"
    "                    chapters) after a title page with its contents, and a\n"
    "                    plain text gets a chapter every 1000 lines.\n"
    "  --name NAME       the chapter files' name (1 to 8 letters, digits, _ or -;\n"
    "                    GLIMWORT unless given). The book gets its own reader.\n"
    "  --compress        implode the chapters (the book gets its own reader).\n"
    "  --binary          with --compress: binary literal coding instead of ASCII.\n"
    "  --dict N          with --compress: a dictionary of 1024, 2048 or 4096 bytes\n"
    "                    (4096 unless given).\n"
    "  --reader PROGRAM  the reader a book of its own gets a patched copy of\n"
    "                    (the reader beside bookmake unless given).\n"
    "  --max-memory SIZE\n"
    "                    the most memory pandoc may take for a document, in bytes\n"
    "                    or with K, M or G (4G unless given, 64M at least); a\n"
    "                    document that needs more makes no book, and says so.\n"
    "  -h, --help        this text;  --version  the version.\n"
    "\n"
    "Exit code 0 when the book is made, 1 when it could not be, 2 for a usage error.\n";

bool ValidName(std::string& name) {
    if (name.empty() || name.size() > 8) return false;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    }
    return true;
}

const TProgramText Program{"bookmake", Help};

// -1 to go on, else the exit code after the message.
int Parse(int argc, char** argv, TMakeOptions& o) {
    TParsedLine line;
    const int code = ParseCommandLine(Program,
                                      {{"split", 0, true}, {"lines", 0, true}, {"name", 0, true}, {"compress", 0, false},
                                       {"binary", 0, false}, {"dict", 0, true}, {"reader", 0, true},
                                       {"output", 'o', true}, {"max-memory", 0, true}},
                                      ArgumentsOf(argc, argv), line);
    if (code >= 0) return code;
    for (const auto& [name, value] : line.Options) {
        int64_t n = 0;
        if (name == "split") o.Split = value;
        else if (name == "lines") {
            if (!ParseWholeNumber(value, 1, MaxChapterLines, n))
                return UsageError(Program, "--lines takes a number from 1 to " + std::to_string(MaxChapterLines) +
                                               ", not " + value);
            o.Lines = static_cast<int>(n);
        } else if (name == "name") {
            o.Layout.Name = value;
            o.Named = true;
            if (!ValidName(o.Layout.Name)) return UsageError(Program, "the name is 1 to 8 letters, digits, _ or -");
        } else if (name == "compress") o.Layout.Compress = true;
        else if (name == "binary") o.Layout.Coding = dcl::dcBinary;
        else if (name == "dict") {
            if (!ParseWholeNumber(value, 1024, 4096, n) || (n != 1024 && n != 2048 && n != 4096))
                return UsageError(Program, "the dictionary size is 1024, 2048 or 4096, not " + value);
            o.Layout.Dict = static_cast<unsigned>(n);
        } else if (name == "reader") o.Reader = value;
        else if (name == "output") o.OutDir = value;
        else if (name == "max-memory") {
            if (!ParseMemoryLimit(value, o.MaxMemory)) return UsageError(Program, MemoryLimitHint);
        }
    }
    if (!o.Split.empty() && o.Lines > 0) return UsageError(Program, "--split and --lines exclude each other");
    if (line.Operands.size() > 1) return UsageError(Program, "one TEXT only: " + line.Operands[1]);
    if (line.Operands.empty()) return UsageError(Program, "no TEXT given");
    if (o.OutDir.empty()) return UsageError(Program, "no book directory given (-o DIR)");
    o.Text = line.Operands[0];
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    TMakeOptions o;
    o.MemoryOption = "--max-memory";
    if (const int code = Parse(argc, argv, o); code >= 0) return code;
    CatchStopSignals();
    TMakeReport made;
    std::string error;
    const TMakeResult result = MakeBook(o, made, error);
    if (StopSignal() != 0) EndByStopSignal();   // after the work has taken its leftovers away
    if (result != mrMade) return result == mrUsage ? UsageError(Program, error) : Failure(Program, error);
    const TConversionReport& report = made.Conversion;
    std::cout << o.OutDir << ": " << made.Chapters << " chapter" << (made.Chapters == 1 ? "" : "s") << " ("
              << ChapterName(o.Layout.Name, 0) << " to " << ChapterName(o.Layout.Name, static_cast<int>(made.Chapters) - 1)
              << "), " << made.Lines << " lines" << (o.Layout.Compress ? ", imploded" : "")
              << (report.WasUtf8 ? "" : "; the text was read as code page 437") << '\n';
    if (made.Patched) std::cout << o.OutDir << "/reader: a reader set up for this book\n";
    if (report.ReplacedCount > 0) {
        std::cout << report.ReplacedCount << " character" << (report.ReplacedCount == 1 ? " has" : "s have")
                  << " no code page 437 form and became:\n";
        for (const auto& [c, count] : report.Replaced) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            std::cout << "  " << code << (c < 0x20 ? std::string() : " " + EncodeUtf8(std::u32string(1, c))) << " -> "
                      << (report.Forms.at(c).empty() ? "(nothing)" : report.Forms.at(c)) << ", " << count << (count == 1 ? " time\n" : " times\n");
        }
    }
    return FinishOutput(Program, 0);
}

// SPDX-License-Identifier: MIT
// bookmake: makes a book from a plain text or a document.
//
//   bookmake [--split REGEX | --lines N] [--name NAME] [--compress [--binary] [--dict N]]
//            [--cp437 | --utf8] [--reader PROGRAM] [--max-memory SIZE] [--width N] -o DIR TEXT
//
// TEXT ("-" for standard input; gzip, bzip2 or xz data read through:
// tools/bookmake/sourcefile.h) is UTF-8 or code page 437, with LF or CR LF
// line ends; or a document pandoc reads (tools/bookmake/convert.h has the
// kinds, known by extension or first bytes), within --max-memory (4 GiB
// unless told). A document's chapters follow its own
// (tools/document/bookplan.h), after a title page of its title, authors,
// date and contents, unless --split or --lines is given, laid out by our own
// layout at --width columns (78 unless told), in UTF-8. DIR, which must not
// exist yet, receives the chapter files NAME.000, NAME.001, ... (GLIMWORT
// unless --name says otherwise) with CR LF ends, each in code page 437 when
// every character of it has a glyph there, else in UTF-8 (--cp437 or --utf8
// for one of them always). --split starts a chapter at
// each line that matches REGEX (a POSIX extended regular expression, matched
// against the text as written: tools/bookmake/linepattern.h); otherwise
// --lines N starts
// one every N lines (1000 when neither is given, for a plain text). --compress implodes the
// chapters (ASCII literal coding and a 4,096-byte dictionary unless told).
// With --name or --compress the book needs a reader set up for it: a copy of
// PROGRAM (by default the reader beside this tool) patched by bookpatch is
// put into DIR as "reader", with the reader's help READER.HLP beside it.
// With --cp437, characters with no code page 437 glyph are replaced by a
// close ASCII form and listed in the report.
// Exit code 0, 1 when the book could not be made, 2 for a usage error.
// An ending signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) ends pandoc, takes away
// what was half made and ends the program as the signal would.
#include <cstdio>
#include <iostream>
#include <string>
#include "platform/dos/process/endingsignals.h"
#include "tools/bookmake/makebook.h"
#include "platform/dos/process/endingsignals.h"
#include "tools/common/commandline.h"
#include "tools/document/layout.h"

namespace {

const char Help[] =
    "usage: bookmake [--split REGEX | --lines N] [--name NAME] [--compress [--binary] [--dict N]]\n"
    "                [--cp437 | --utf8] [--reader PROGRAM] [--max-memory SIZE] [--width N] -o DIR TEXT\n"
    "\n"
    "Makes a book for the reader: chapter files NAME.000, NAME.001, ... with CR LF\n"
    "line ends in the new directory DIR. TEXT is a plain text (UTF-8 or code page\n"
    "437), wrapped at 78 columns (a CJK character takes two), or a document that\n"
    "pandoc reads: EPUB, HTML, Markdown, DOCX, ODT, reStructuredText, LaTeX,\n"
    "FictionBook (.fb2), DocBook (.dbk), Org (.org), MediaWiki (.wiki), Textile\n"
    "(.textile), a man page (.1 to .9, .man), a Jupyter notebook (.ipynb) or a CSV\n"
    "table (.csv), known by its name or its first bytes. TEXT - is standard input;\n"
    "gzip, bzip2 and xz files are read through (manual.html.gz is HTML). A chapter\n"
    "is written in code page 437 when it has a glyph there for every character,\n"
    "else in UTF-8 (NFC form), so a text in any script keeps every character. A\n"
    "document's chapters are laid out at the width --width gives. (The reader lays\n"
    "a document it opens itself out at its window's width instead, and again when\n"
    "the window changes.)\n"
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
    "  --cp437           every chapter in code page 437: a character without a\n"
    "                    glyph there becomes a close ASCII form (or ?), and the\n"
    "                    report lists them.\n"
    "  --utf8            every chapter in UTF-8.\n"
    "  --reader PROGRAM  the reader a book of its own gets a patched copy of\n"
    "                    (the reader beside bookmake unless given).\n"
    "  --max-memory SIZE\n"
    "                    the most memory pandoc may take for a document, in bytes\n"
    "                    or with K, M or G (4G unless given, 64M at least); a\n"
    "                    document that needs more makes no book, and says so.\n"
    "  --width N         a document's lines are at most N columns wide (40 to 250,\n"
    "                    78 unless given); code and a table too wide for them\n"
    "                    keep their own width.\n"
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
                                      {{"split", 0, true},
                                       {"lines", 0, true},
                                       {"name", 0, true},
                                       {"compress", 0, false},
                                       {"binary", 0, false},
                                       {"dict", 0, true},
                                       {"reader", 0, true},
                                       {"output", 'o', true},
                                       {"max-memory", 0, true},
                                       {"width", 0, true},
                                       {"cp437", 0, false},
                                       {"utf8", 0, false}},
                                      ArgumentsOf(argc, argv), line);
    if (code >= 0) return code;
    for (const auto& [name, value] : line.Options) {
        int64_t n = 0;
        if (name == "split") o.Split = value;
        else if (name == "lines") {
            if (!ParseWholeNumber(value, 1, MaxChapterLines, n))
                return UsageError(
                    Program, "--lines takes a number from 1 to " + std::to_string(MaxChapterLines) + ", not " + value);
            o.Lines = static_cast<int>(n);
        } else if (name == "name") {
            o.Layout.Name = value;
            o.Named = true;
            if (!ValidName(o.Layout.Name)) return UsageError(Program, "the name is 1 to 8 letters, digits, _ or -");
        } else if (name == "compress") o.Layout.Compress = true;
        else if (name == "cp437" || name == "utf8") {
            const TCharset charset = name == "cp437" ? csCp437 : csUtf8;
            if (o.Charset != csAuto && o.Charset != charset)
                return UsageError(Program, "--cp437 and --utf8 exclude each other");
            o.Charset = charset;
        } else if (name == "binary") o.Layout.Coding = dcl::dcBinary;
        else if (name == "dict") {
            if (!ParseDictSize(value, o.Layout.Dict))
                return UsageError(Program, "the dictionary size is 1024, 2048 or 4096, not " + value);
        } else if (name == "reader") o.Reader = value;
        else if (name == "output") o.OutDir = value;
        else if (name == "max-memory") {
            if (!ParseMemoryLimit(value, o.MaxMemory)) return UsageError(Program, MemoryLimitHint);
        } else if (name == "width") {
            if (!ParseWholeNumber(value, MinLayoutWidth, MaxLayoutWidth, n))
                return UsageError(Program, "--width takes a number from " + std::to_string(MinLayoutWidth) + " to " +
                                               std::to_string(MaxLayoutWidth) + ", not " + value);
            o.Width = static_cast<int>(n);
        }
    }
    if (!o.Split.empty() && o.Lines > 0) return UsageError(Program, "--split and --lines exclude each other");
    if (line.Operands.size() > 1) return UsageError(Program, "one TEXT only: " + line.Operands[1]);
    if (line.Operands.empty()) return UsageError(Program, "no TEXT given");
    if (o.OutDir.empty()) return UsageError(Program, "no book directory given (-o DIR)");
    o.Text = line.Operands[0];
    return -1;
}

}   // namespace

int main(int argc, char** argv) {
    TMakeOptions o;
    o.MemoryOption = "--max-memory";
    if (const int code = Parse(argc, argv, o); code >= 0) return code;
    dos::CatchEndingSignals();
    TMakeReport made;
    std::string error;
    const TMakeResult result = MakeBook(o, made, error);
    if (dos::EndingSignal() != 0) dos::EndByEndingSignal();   // after the work has taken its leftovers away
    if (result != mrMade) return result == mrUsage ? UsageError(Program, error) : Failure(Program, error);
    const TConversionReport& report = made.Conversion;
    std::cout << o.OutDir << ": " << made.Chapters << " chapter" << (made.Chapters == 1 ? "" : "s") << " ("
              << ChapterName(o.Layout.Name, 0) << " to "
              << ChapterName(o.Layout.Name, static_cast<int>(made.Chapters) - 1) << "), " << made.Lines << " lines"
              << (made.Utf8Chapters == 0               ? ""
                  : made.Utf8Chapters == made.Chapters ? ", in UTF-8"
                                                       : ", " + std::to_string(made.Utf8Chapters) + " in UTF-8")
              << (o.Layout.Compress ? ", imploded" : "")
              << (report.WasUtf8 ? "" : "; the text was read as code page 437") << '\n';
    if (made.Patched) std::cout << o.OutDir << "/reader: a reader set up for this book\n";
    if (report.ReplacedCount > 0) {
        std::cout << report.ReplacedCount << " character" << (report.ReplacedCount == 1 ? " has" : "s have")
                  << (o.Charset == csCp437 ? " no code page 437 form and became:\n"
                                           : " no place in a chapter and became:\n");
        for (const auto& [c, count] : report.Replaced) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            std::cout << "  " << code << (c < 0x20 ? std::string() : " " + EncodeUtf8(std::u32string(1, c))) << " -> "
                      << (report.Forms.at(c).empty() ? "(nothing)" : report.Forms.at(c)) << ", " << count
                      << (count == 1 ? " time\n" : " times\n");
        }
    }
    return FinishOutput(Program, 0);
}

// bookmake: makes a book from a plain text or a document.
//
//   bookmake [--split REGEX | --lines N] [--name NAME] [--compress [--binary] [--dict N]]
//            [--cp437 | --utf8] [--reader PROGRAM] [--max-memory SIZE] -o DIR TEXT
//
// TEXT is UTF-8 or code page 437, with LF or CR LF line ends; or an EPUB,
// HTML, Markdown, DOCX, ODT, reStructuredText or LaTeX file (known by its
// extension or its first bytes), which pandoc turns into plain text first
// (tools/bookmake/convert.h), within --max-memory (4 GiB unless told). A
// document's chapters follow its own (an EPUB's chapter files, else the
// heading level of its chapters: tools/bookmake/chapterfilter.h), after a
// title page of its title, authors, date and contents, unless --split or
// --lines is given. DIR, which
// must not exist yet, receives the chapter files NAME.000, NAME.001, ...
// (GLIMWORT unless --name says otherwise) with CR LF ends, lines wrapped at
// 78 columns (tools/bookmake/plaintext.h has the rules): each in code page
// 437 when every character of it has a glyph there, else in UTF-8 (--cp437
// or --utf8 for one of them always).
// --split starts a chapter at each line that matches REGEX (ECMAScript
// syntax, matched against the text as written); otherwise --lines N starts
// one every N lines (1000 when neither is given, for a plain text). --compress implodes the
// chapters (ASCII literal coding and a 4,096-byte dictionary unless told).
// With --name or --compress the book needs a reader set up for it: a copy of
// PROGRAM (by default the reader beside this tool) patched by bookpatch is
// put into DIR as "reader", with the reader's help READER.HLP beside it.
// With --cp437, characters with no code page 437 glyph are replaced by a
// close ASCII form and listed in the report.
// Exit code 0, 1 when the book could not be made, 2 for a usage error.
// SIGINT, SIGTERM and SIGHUP end pandoc, take away what was half made and
// end the program as the signal would.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include "platform/text/escaped.h"
#include "tools/bookmake/makebook.h"
#include "tools/bookmake/stopsignal.h"

namespace {

const char Usage[] =
    "usage: bookmake [--split REGEX | --lines N] [--name NAME] [--compress [--binary] [--dict N]]\n"
    "                [--cp437 | --utf8] [--reader PROGRAM] [--max-memory SIZE] -o DIR TEXT\n";

const char Help[] =
    "\n"
    "Makes a book for the reader: chapter files NAME.000, NAME.001, ... with CR LF\n"
    "line ends, lines wrapped at 78 columns (a CJK character takes two), in the new\n"
    "directory DIR. TEXT is a plain text (UTF-8 or code page 437) or a document that\n"
    "pandoc reads: EPUB, HTML, Markdown, DOCX, ODT, reStructuredText or LaTeX (known\n"
    "by its name or its first bytes). A chapter is written in code page 437 when it\n"
    "has a glyph there for every character, else in UTF-8 (NFC form), so a text in\n"
    "any script keeps every character.\n"
    "\n"
    "  -o DIR            the book's directory; it must not exist yet, and appears\n"
    "                    only when the book is whole.\n"
    "  --split REGEX     start a chapter at each line that matches REGEX\n"
    "                    (ECMAScript syntax, matched against the text as written).\n"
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
    "  --help            this text.\n"
    "\n"
    "Exit code 0 when the book is made, 1 when it could not be, 2 for a usage error.\n";

// "4G", "700M", "1048576": bytes, or 0 when it is no size.
uint64_t ParseSize(const std::string& text) {
    std::size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        return 0;
    }
    const std::string unit = text.substr(used);
    const int shift = unit.empty() ? 0 : unit == "K" || unit == "k" ? 10 : unit == "M" || unit == "m" ? 20
                      : unit == "G" || unit == "g" ? 30 : -1;
    if (shift < 0 || text[0] == '-' || value > (~0ull >> shift)) return 0;
    return static_cast<uint64_t>(value) << shift;
}

bool ValidName(std::string& name) {
    if (name.empty() || name.size() > 8) return false;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    }
    return true;
}

bool Parse(int argc, char** argv, TMakeOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--split" && value) o.Split = argv[++i];
        else if (a == "--lines" && value) {
            o.Lines = std::atoi(argv[++i]);
            if (o.Lines < 1 || o.Lines > MaxChapterLines) {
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
        else if (a == "--cp437" || a == "--utf8") {
            const TCharset charset = a == "--cp437" ? csCp437 : csUtf8;
            if (o.Charset != csAuto && o.Charset != charset) {
                std::cerr << "bookmake: --cp437 and --utf8 exclude each other\n";
                return false;
            }
            o.Charset = charset;
        }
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
        else if (a == "--max-memory" && value) {
            o.MaxMemory = ParseSize(argv[++i]);
            if (o.MaxMemory < (uint64_t(64) << 20)) {
                std::cerr << "bookmake: --max-memory takes a size of at least 64M, such as 4G or 700M\n";
                return false;
            }
        } else if (a == "--help") {
            std::cout << Usage << Help;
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

}  // namespace

int main(int argc, char** argv) {
    TMakeOptions o;
    o.MemoryOption = "--max-memory";
    if (!Parse(argc, argv, o)) {
        std::cerr << Usage;
        return 2;
    }
    CatchStopSignals();
    TMakeReport made;
    std::string error;
    const TMakeResult result = MakeBook(o, made, error);
    if (StopSignal() != 0) EndByStopSignal();   // after the work has taken its leftovers away
    if (result != mrMade) {
        std::cerr << "bookmake: " << utext::Escaped(error, true) << '\n';
        return result == mrUsage ? 2 : 1;
    }
    const TConversionReport& report = made.Conversion;
    std::cout << o.OutDir << ": " << made.Chapters << " chapter" << (made.Chapters == 1 ? "" : "s") << " ("
              << ChapterName(o.Layout.Name, 0) << " to " << ChapterName(o.Layout.Name, static_cast<int>(made.Chapters) - 1)
              << "), " << made.Lines << " lines"
              << (made.Utf8Chapters == 0             ? ""
                  : made.Utf8Chapters == made.Chapters ? ", in UTF-8"
                                                       : ", " + std::to_string(made.Utf8Chapters) + " in UTF-8")
              << (o.Layout.Compress ? ", imploded" : "")
              << (report.WasUtf8 ? "" : "; the text was read as code page 437") << '\n';
    if (made.Patched) std::cout << o.OutDir << "/reader: a reader set up for this book\n";
    if (report.ReplacedCount > 0) {
        std::cout << report.ReplacedCount << " character" << (report.ReplacedCount == 1 ? " has" : "s have")
                  << (o.Charset == csCp437 ? " no code page 437 form and became:\n" : " no place in a chapter and became:\n");
        for (const auto& [c, count] : report.Replaced) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            std::cout << "  " << code << (c < 0x20 ? std::string() : " " + EncodeUtf8(std::u32string(1, c))) << " -> "
                      << (report.Forms.at(c).empty() ? "(nothing)" : report.Forms.at(c)) << ", " << count << (count == 1 ? " time\n" : " times\n");
        }
    }
    return 0;
}
